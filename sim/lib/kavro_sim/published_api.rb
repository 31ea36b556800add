# frozen_string_literal: true

module KavroSim
  module Host
    # The host's published Ruby API: the table beside this file
    # (published_api.tsv, made by tools/host_api/table.rb from the vendor's
    # stubs) with the few forms the host is known to take where the stubs
    # are silent or slip (EXCEPTIONS). The substitute offers what this lists
    # and nothing more, so a plug-in that passes its tests here runs in the
    # host; and a method or form that a later host version added is missing
    # while an older version is simulated (guard!).
    module PublishedApi
      TABLE = File.join(__dir__, "published_api.tsv")
      # Everything published with the first Ruby API is there on every host.
      BASE_VERSION = "6.0"
      # Where the substitute's own Ruby files are.
      SIM_LIB = File.expand_path("..", __dir__)

      # One argument count of a method: count, or count and more when more
      # is set; the documented types of the arguments and of the answer, the
      # version that added it, and whether it takes a block.
      Form = Struct.new(:key, :count, :more, :params, :returns, :version, :yields) do
        def accepts?(n)
          more ? n >= count : n == count
        end
      end

      # A method: kind is "imethod" (instance method), "smethod" (class or
      # module method) or "func" (top-level function, owner "Object").
      Entry = Struct.new(:kind, :owner, :name, :forms) do
        def version
          forms.map(&:version).min_by { |v| PublishedApi.version_key(v) }
        end

        def accepts?(n)
          forms.any? { |f| f.accepts?(n) }
        end
      end

      # Forms the host takes that the table lacks (add), forms the table
      # lists by a slip of the stubs (drop), answers the descriptions give
      # but the types leave out (answers), and versions the stubs give too
      # late (version). Each with its reason.
      EXCEPTIONS = [
        # The published examples call these with the line as one
        # [point, vector] Array, as Point3d's forms take it.
        { kind: "imethod", owner: "Array", name: "distance_to_line", add: ["1"],
          reason: "a line as one Array: the published example calls it so" },
        { kind: "imethod", owner: "Array", name: "on_line?", add: ["1"],
          reason: "a line as one Array: the published example calls it so" },
        { kind: "imethod", owner: "Array", name: "project_to_line", add: ["1"],
          reason: "a line as one Array: the published example calls it so" },
        # The published example adds two points in one call.
        { kind: "imethod", owner: "Geom::BoundingBox", name: "add", add: ["2+"],
          reason: "several points or boxes at once: the published example calls add(point1, point2)" },
        # The reader takes no argument: its example calls it so, and
        # focal_length= is the writer; the stub's signature names one by a slip.
        { kind: "imethod", owner: "Sketchup::Camera", name: "focal_length", add: ["0"], drop: ["1"],
          reason: "a reader: the published example calls it without an argument" },
        # The example passes the file name the signature leaves out.
        { kind: "imethod", owner: "LanguageHandler", name: "resource_path", add: ["1"],
          reason: "the resource's file name: the published example passes it" },
        { kind: "smethod", owner: "UI", name: "messagebox", add: ["3"],
          reason: "an MB_MULTILINE box takes a title: the published description says so" },
        { kind: "imethod", owner: "Sketchup::Model", name: "find_entity_by_id", add: ["2+"],
          answers: ["Sketchup::Entity"],
          reason: "ids one by one, and one entity for one id: the published examples and description" },
        { kind: "imethod", owner: "Geom::PolygonMesh", name: "polygon_at", answers: ["Array<Integer>"],
          reason: "point indices, negative for a hidden edge: the published notes describe them" },
        { kind: "imethod", owner: "Geom::Vector3d", name: "inspect", answers: ["String"],
          reason: "a String, as every inspect: the stub's type is a slip" },
        { kind: "imethod", owner: "Sketchup::Drawingelement", name: "material", answers: ["nil"],
          reason: "nil for an element that has no material, as a new one has" },
        { kind: "imethod", owner: "Sketchup::Materials", name: "current", answers: ["nil"],
          reason: "nil until the user has picked a material" },
        { kind: "imethod", owner: "Sketchup::View", name: "center", answers: ["Array(Integer,Integer)"],
          reason: "x and y in an Array: the published description says so" },
        # The *args of the signature is the binding's; nothing documents an argument.
        { kind: "smethod", owner: "Sketchup", name: "version_number", add: ["0"], drop: ["0+"],
          reason: "takes no argument: the documentation gives none" },
        # Before 2014 the host's own script (langhandler.rb, loaded at start)
        # defines LanguageHandler with new(file), [] and strings.
        { kind: "imethod", owner: "LanguageHandler", name: "initialize", version: BASE_VERSION,
          reason: "defined by the host's langhandler.rb before it was built in (2014)" },
        { kind: "imethod", owner: "LanguageHandler", name: "[]", version: BASE_VERSION,
          reason: "defined by the host's langhandler.rb before it was built in (2014)" },
        { kind: "imethod", owner: "LanguageHandler", name: "strings", version: BASE_VERSION,
          reason: "defined by the host's langhandler.rb before it was built in (2014)" }
      ].freeze

      # Classes the host derives otherwise than the stubs say.
      CLASS_EXCEPTIONS = {
        "Length" => { superclass: "Numeric",
                      reason: "no longer a Float since 2015 (the stub's own note); a number that answers as its Float does" }
      }.freeze

      class << self
        # "17.0" => [17, 0]; "24.0.594" => [24, 0].
        def version_key(text)
          major, minor = text.to_s.split(".")
          [major.to_i, minor.to_i]
        end

        # Whether the simulated host (or a host of that version) has what
        # the version added; what the first Ruby API had, every host has.
        def present_in_host?(version, host_version = Host.effective_version)
          version == BASE_VERSION || (version_key(host_version) <=> version_key(version)) >= 0
        end

        def entries
          load_table
          @entries
        end

        # The entry of a method as the table and the exceptions give it.
        def entry(kind, owner, name)
          entries[[kind, owner, name.to_s]]
        end

        # The entry as the table alone gives it, without the exceptions.
        def table_entry(kind, owner, name)
          load_table
          @raw[[kind, owner, name.to_s]]
        end

        # The entry that applies to a method of a class or module: its own,
        # or that of the nearest published ancestor (superclass or mixin).
        def lookup(kind, owner, name)
          ancestry(owner).each do |a|
            found = entry(kind, a, name)
            return found if found
          end
          nil
        end

        # A published class or module with its published ancestors, nearest
        # first (superclasses and their mixins).
        def ancestry(name)
          list = []
          current = name
          while current && !list.include?(current)
            list << current
            list.concat(includes[current] || [])
            current = CLASS_EXCEPTIONS.dig(current, :superclass) || (classes[current] && classes[current][:superclass])
          end
          list
        end

        # name => { superclass:, version:, module: }
        def classes
          load_table
          @classes
        end

        # name => [included module names]
        def includes
          load_table
          @includes
        end

        # owner => [constant names]
        def constants
          load_table
          @constants
        end

        # Whether a method (UnboundMethod) is the substitute's own rather
        # than Ruby's.
        def substitute_method?(method)
          location = method.source_location
          return location[0].start_with?(SIM_LIB) if location

          owner = method.owner
          owner = owner.attached_object if owner.singleton_class? && owner.respond_to?(:attached_object)
          name = owner.name || owner.inspect[/\A#<Class:([\w:]+)>\z/, 1]
          !name.nil? && name.start_with?("Sketchup", "Geom", "UI", "LanguageHandler", "Length", "KavroSim")
        end

        # The host's classes and modules that the substitute defines, by the
        # names plug-ins reach them by.
        def host_modules
          ObjectSpace.each_object(Module).select do |mod|
            name = mod.name
            next false if name.nil? || !(classes.key?(name) || name.match?(/\A(Sketchup|Geom|UI)(::|\z)/))

            reachable?(name, mod)
          end
        end

        # Whether a plug-in reaches the module by that name: every part of
        # the path a public constant.
        def reachable?(name, mod)
          parent = Object
          name.split("::").each do |part|
            return false unless parent.constants.include?(part.to_sym)

            parent = parent.const_get(part, false)
          end
          parent.equal?(mod)
        end

        # Installs the version guards: every substitute method whose entry
        # (or one of its forms) a later version than the first added is
        # checked against the simulated version when called and when asked
        # with respond_to?. Run once, after the substitute is loaded.
        def guard!(modules = host_modules)
          modules.each do |mod|
            guard_methods(mod, mod, "imethod", mod.name) unless mod.equal?(Object)
            guard_methods(mod.singleton_class, mod, "smethod", mod.name)
            guard_constructor(mod) if mod.is_a?(Class)
          end
        end

        # What the host raises for a method its version lacks.
        def no_method(receiver, entry)
          NoMethodError.new("undefined method `#{entry.name}' for #{receiver.inspect}", entry.name.to_sym,
                            [], receiver: receiver)
        end

        # ArgumentError when only a later host version than the simulated one
        # takes n arguments.
        def check_count!(entry, n)
          available = entry.forms.select { |f| present_in_host?(f.version) }
          return if available.any? { |f| f.accepts?(n) } || !entry.accepts?(n)

          raise ArgumentError, "wrong number of arguments (given #{n}, expected #{available.map(&:key).join(', ')})"
        end

        # What Ruby itself gives objects of the class for that name (the
        # Object#== under a Color's, the Enumerable#count under a
        # collection's), or nil: a host of an older version has that.
        def ruby_fallback(target, name)
          target.ancestors.each do |a|
            next unless a.method_defined?(name, false) || a.private_method_defined?(name, false)

            method = a.instance_method(name)
            return method unless substitute_method?(method)
          end
          nil
        end

        def present?(entry)
          entry.forms.any? { |f| present_in_host?(f.version) }
        end

        private

        def later?(version)
          (version_key(version) <=> version_key(BASE_VERSION)).positive?
        end

        def guard_methods(target, mod, kind, owner)
          gated = {}
          fallbacks = {}
          target.public_instance_methods(true).each do |name|
            method = target.instance_method(name)
            next unless substitute_method?(method)

            found = lookup(kind, owner, name)
            next unless found && found.forms.any? { |f| later?(f.version) }

            gated[name] = found
            fallbacks[name] = ruby_fallback(target, name)
          end
          return if gated.empty?

          target.prepend(guard_module(gated, fallbacks))
        end

        def guard_constructor(klass)
          found = lookup("imethod", klass.name, "initialize")
          return unless found && found.forms.any? { |f| later?(f.version) }
          return unless klass.singleton_class.public_method_defined?(:new)

          klass.singleton_class.prepend(guard_module({ new: found }, {}))
        end

        def guard_module(gated, fallbacks)
          api = self
          Module.new do
            gated.each do |name, found|
              fallback = fallbacks[name]
              define_method(name) do |*args, &block|
                unless api.present?(found)
                  raise api.no_method(self, found) unless fallback

                  return fallback.bind(self).call(*args, &block)
                end
                api.check_count!(found, args.size)
                super(*args, &block)
              end
            end
            define_method(:respond_to?) do |name, include_all = false|
              found = gated[name.to_sym]
              return false if found && !api.present?(found) && !fallbacks[name.to_sym]

              super(name, include_all)
            end
          end
        end

        def load_table
          return if @entries

          @entries = {}
          @classes = {}
          @includes = {}
          @constants = {}
          File.foreach(TABLE, chomp: true) do |line|
            next if line.start_with?("#") || line.empty?

            kind, owner, *rest = line.split("\t")
            case kind
            when "class", "module"
              @classes[owner] = { superclass: kind == "class" ? rest[0] : nil, version: rest[1], module: kind == "module" }
            when "include" then (@includes[owner] ||= []) << rest[0]
            when "const" then (@constants[owner] ||= []) << rest[0]
            else add_form(kind, owner, *rest)
            end
          end
          @raw = @entries.transform_values { |e| Entry.new(e.kind, e.owner, e.name, e.forms.map(&:dup)) }
          EXCEPTIONS.each { |e| apply_exception(e) }
          @entries.each_value { |e| e.forms.sort_by! { |f| [f.count, f.more ? 1 : 0] } }
        end

        def add_form(kind, owner, name, args, params, returns, version, block)
          found = (@entries[[kind, owner, name]] ||= Entry.new(kind, owner, name, []))
          found.forms << Form.new(args, args.to_i, args.end_with?("+"),
                                  params == "-" ? [] : params.split(";").map { |p| p.split("|") },
                                  returns == "-" ? [] : returns.split("|"), version, block == "yield")
        end

        def apply_exception(exception)
          key = [exception[:kind], exception[:owner], exception[:name]]
          found = @entries[key] || raise(ArgumentError, "no published method for the exception #{key.inspect}")
          version = found.version
          Array(exception[:drop]).each { |k| found.forms.reject! { |f| f.key == k } }
          Array(exception[:add]).each do |k|
            model = found.forms.first
            found.forms << Form.new(k, k.to_i, k.end_with?("+"), model ? model.params : [], model ? model.returns : [],
                                    version, model&.yields)
          end
          found.forms.each { |f| f.version = exception[:version] } if exception[:version]
          found.forms.each { |f| f.returns = (f.returns + exception[:answers]).uniq } if exception[:answers]
        end
      end
    end
  end
end
