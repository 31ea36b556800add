# frozen_string_literal: true

require "helper"
require "sketchup"

# The host substitute held against the host's published Ruby API (the table
# in sim/lib/kavro_sim/published_api.tsv): it offers no method, constant or
# argument count the host lacks, takes every documented count, answers the
# documented types, and has a method only from the host version that added
# it. A plug-in whose tests pass here calls nothing the host would refuse.
class HostApiTest < Minitest::Test
  API = KavroSim::Host::PublishedApi
  # Classes only reached through their subclasses: their methods are called
  # on those.
  ABSTRACT = %w[Sketchup::Entity Sketchup::Drawingelement].freeze
  # Ruby's classes that the host adds methods to.
  RUBY_CLASSES = [Array, Numeric, String].freeze
  # A plug-in file that loads and does nothing, for extensions to register.
  PLUGIN = File.join(Dir.mktmpdir("host-api-test"), "probe_plugin.rb").tap { |f| File.write(f, "") }
  P = Geom::Point3d
  V = Geom::Vector3d

  # Host objects of every kind, in a fresh model, for receivers and
  # arguments.
  class Fixture
    attr_reader :model, :objects

    def initialize
      KavroSim::Host.reset!
      KavroSim::HostUI.reset!
      @model = Sketchup.active_model
      ents = @model.entities
      face = ents.add_face([0, 0, 1], [10, 0, 1], [10, 10, 1], [0, 10, 1])
      edge = face.edges.first
      group = ents.add_group
      group.entities.add_face([0, 0, 5], [4, 0, 5], [4, 4, 5])
      definition = @model.definitions.add("Probe")
      definition.entities.add_line([0, 0, 0], [1, 0, 0])
      instance = ents.add_instance(definition, Geom::Transformation.new([20, 0, 0]))
      arc = ents.add_circle([30, 0, 0], [0, 0, 1], 5).first.curve
      face.set_attribute("Probe", "size", 2)
      menu = UI.menu("Extensions")
      @objects = {
        "Sketchup::Model" => @model, "Sketchup::Entities" => ents, "Sketchup::Face" => face,
        "Sketchup::Edge" => edge, "Sketchup::Vertex" => edge.start, "Sketchup::Loop" => face.outer_loop,
        "Sketchup::Group" => group, "Sketchup::ComponentDefinition" => definition,
        "Sketchup::ComponentInstance" => instance, "Sketchup::DefinitionList" => @model.definitions,
        "Sketchup::Text" => ents.add_text("Probe", [1, 1, 1], [1, 1, 1]),
        "Sketchup::ConstructionPoint" => ents.add_cpoint([1, 2, 3]),
        "Sketchup::ConstructionLine" => ents.add_cline([0, 0, 0], [1, 1, 1]),
        "Sketchup::Entity" => ents.add_cpoint([3, 2, 1]), "Sketchup::Drawingelement" => ents.add_cpoint([2, 3, 1]),
        "Sketchup::Material" => @model.materials.add("Probe"), "Sketchup::Materials" => @model.materials,
        "Sketchup::Layer" => @model.layers.add("Probe"), "Sketchup::Layers" => @model.layers,
        "Sketchup::Page" => @model.pages.add("Probe"), "Sketchup::Pages" => @model.pages,
        "Sketchup::Style" => @model.styles[0], "Sketchup::Styles" => @model.styles,
        "Sketchup::Selection" => @model.selection, "Sketchup::View" => @model.active_view,
        "Sketchup::Camera" => @model.active_view.camera, "Sketchup::Curve" => arc, "Sketchup::ArcCurve" => arc,
        "Sketchup::AttributeDictionaries" => face.attribute_dictionaries,
        "Sketchup::AttributeDictionary" => face.attribute_dictionary("Probe"),
        "Sketchup::Tools" => @model.tools, "Sketchup::Menu" => menu,
        "Sketchup::OptionsManager" => @model.options, "Sketchup::OptionsProvider" => @model.options["UnitsOptions"],
        "Sketchup::ExtensionsManager" => Sketchup.extensions,
        "SketchupExtension" => SketchupExtension.new("Probe", PLUGIN),
        "Sketchup::Color" => Sketchup::Color.new(10, 20, 30), "LanguageHandler" => LanguageHandler.new("Probe.strings"),
        "Geom::Point3d" => P.new(1, 2, 3), "Geom::Vector3d" => V.new(0, 0, 2),
        "Geom::Transformation" => Geom::Transformation.new([1, 2, 3]),
        "Geom::BoundingBox" => Geom::BoundingBox.new.add([0, 0, 0]).add([1, 1, 1]),
        "Geom::PolygonMesh" => face.mesh, "Length" => 2.5.to_l,
        "Array" => [1.0, 2.0, 3.0], "Numeric" => 2.5, "String" => "1.5m"
      }
    end

    def [](type)
      @objects[type]
    end
  end

  # Points and vectors that differ by position, so that no two arguments
  # coincide and no three points lie on a line.
  POINTS = [[1, 2, 3], [4, 3, 2], [2, 7, 1], [5, 5, 5], [0, 9, 4], [8, 1, 7], [3, 0, 9]].freeze
  VECTORS = [[0, 0, 1], [1, 0, 0], [0, 1, 0], [1, 1, 0], [0, 1, 1], [1, 0, 1], [1, 1, 1]].freeze

  # Arguments of a documented type for the argument at position i, the
  # first ones to try first.
  def candidates(type, fx, i = 0)
    starred = type.start_with?("*")
    type = type.delete_prefix("*")
    type = Regexp.last_match(1) if starred && type =~ /\AArray<([\w:]+)>\z/
    list = case type
           when "Geom::Point3d" then [P.new(*POINTS[i % POINTS.size])]
           when "Geom::Vector3d" then [V.new(*VECTORS[i % VECTORS.size])]
           when "Geom::Transformation" then [Geom::Transformation.new([1, 2, 3])]
           when "Geom::BoundingBox" then [fx["Geom::BoundingBox"]]
           when "Float", "Numeric", "Length" then [2.0, 0.5]
           when "Integer" then [12, 1, 0]
           when "String" then ["Probe", "1.5m"]
           when "Boolean" then [true, false]
           when "Symbol" then [:probe]
           when "Hash" then [{}]
           when "Object" then ["Probe", 1]
           when "Array<Geom::Point3d>"
             [[P.new(0, 0, 0), P.new(5, 0, 0), P.new(5, 5, 0), P.new(0, 5, 0)]]
           when /\AArray\((.*)\)\z/
             [HostApiTest.split_types(Regexp.last_match(1)).each_with_index.map { |t, k| candidates(t, fx, k).first }]
           when /\AArray<(.*)>\z/
             first = HostApiTest.split_types(Regexp.last_match(1)).first
             [Array.new(2) { |k| candidates(first, fx, k).first }]
           when /\AArray/ then [[1.0, 2.0, 3.0]]
           when "-" then [[P.new(0, 0, 0), V.new(0, 0, 1)], P.new(*POINTS[i % POINTS.size]), 2.0, "Probe", true]
           else fx[type] ? [fx[type]] : []
           end
    list.empty? ? [nil] : list
  end

  def self.split_types(text)
    depth = 0
    parts = [+""]
    text.each_char do |ch|
      depth += 1 if "(<".include?(ch)
      depth -= 1 if ")>".include?(ch)
      if ch == "," && depth.zero?
        parts << +""
      else
        parts.last << ch
      end
    end
    parts
  end

  # Calls that the documented types alone cannot make: receiver and
  # arguments for a method and argument count (nil: the synthesized ones).
  LINE = [P.new(0, 0, 0), V.new(0, 0, 1)].freeze
  PROBES = {
    "Array#distance_to_line/1" => ->(_) { [[1.0, 2.0, 3.0], [LINE]] },
    "Array#on_line?/1" => ->(_) { [[1.0, 2.0, 3.0], [LINE]] },
    "Array#project_to_line/1" => ->(_) { [[1.0, 2.0, 3.0], [LINE]] },
    "Sketchup.require/1" => ->(_) { [Sketchup, [PLUGIN]] },
    "UI.messagebox/2" => ->(_) { [UI, ["Saved.", MB_OK]] }, # a box with a choice wants an answer from the test
    "Sketchup::Edge#split/1" => ->(fx) { [fx["Sketchup::Edge"], [0.5]] },
    "Sketchup::Entities#add_line/2" => ->(fx) { [fx["Sketchup::Entities"], [P.new(0, 0, 0), P.new(5, 5, 5)]] },
    "Sketchup::Selection#first/0" => lambda do |fx|
      fx.model.selection.add(fx["Sketchup::Face"])
      [fx.model.selection, []]
    end,
    "Sketchup::Menu#set_validation_proc/1" => lambda do |fx|
      [fx["Sketchup::Menu"], [fx["Sketchup::Menu"].add_item("Probe") { nil }]]
    end,
    "Sketchup::OptionsProvider#[]=/2" => ->(fx) { [fx["Sketchup::OptionsProvider"], ["LengthUnit", Length::Millimeter]] },
    "UI.menu/1" => ->(_) { [UI, ["Extensions"]] },
    "UI.messagebox/3" => ->(_) { [UI, ["Probe", MB_MULTILINE, "Title"]] }
  }.merge((2..5).to_h do |n|
    ["Sketchup::Model#find_entity_by_id/#{n}", ->(fx) { [fx.model, fx.model.entities.to_a.first(n).map(&:entityID)] }]
  end).freeze

  # Documented counts that no call can satisfy: the host refuses every one
  # by what the arguments are, not by their number.
  UNPROBED = {
    "Sketchup::Entities#add_edges/0" => "edges need two points", "Sketchup::Entities#add_edges/1" => "edges need two points",
    "Sketchup::Entities#add_face/0" => "a face needs three points", "Sketchup::Entities#add_face/1" => "a face needs three points",
    "Sketchup::Entities#add_face/2" => "a face needs three points"
  }.freeze

  # What a call answers or raises: [:ok, answer], [:count, error] for an
  # argument count refused, [:missing, error] for NoMethodError, or
  # [:error, error].
  def call(entry, args, fx, receiver)
    block = proc { |*| nil }
    target = receiver
    answer = case entry.kind
             when "func"
               target = Object.new
               target.send(entry.name, *args, &block)
             when "smethod" then target.public_send(entry.name, *args, &block)
             else
               if entry.name == "initialize"
                 target.new(*args, &block)
               else
                 target.public_send(entry.name, *args, &block)
               end
             end
    [:ok, answer]
  rescue ArgumentError => e
    e.message.include?("wrong number of arguments") ? [:count, e] : [:error, e]
  rescue NoMethodError => e
    e.name.to_s == entry.name && e.receiver.equal?(target) ? [:missing, e] : [:error, e]
  rescue StandardError, ScriptError => e
    [:error, e]
  end

  # Calls one form (count n) with each combination of candidate arguments
  # until one goes through; answers the last outcome.
  def probe(entry, n, receiver_type, mod)
    custom = PROBES["#{mod}#{entry.kind == 'imethod' ? '#' : '.'}#{entry.name}/#{n}"]
    if custom
      fx = Fixture.new
      receiver, args = custom.call(fx)
      return call(entry, args, fx, receiver)
    end
    form = entry.forms.find { |f| f.accepts?(n) } || entry.forms.min_by { |f| (f.count - n).abs }
    outcome = nil
    tries = 0
    combos(form, n).each do |args, fx|
      tries += 1
      target = entry.kind == "imethod" && entry.name != "initialize" ? fx[receiver_type] : mod
      outcome = call(entry, args, fx, target)
      break if outcome[0] != :error || tries >= 12
    end
    outcome
  end

  # Argument lists to try, each with the fresh fixture its entities belong
  # to: the first candidate everywhere, then the k-th everywhere, then the
  # first everywhere but one position.
  def combos(form, n)
    params = form ? form.params : []
    lists_for = lambda do |fx|
      (0...n).map { |i| (params[i] || params.last || ["-"]).flat_map { |t| candidates(t, fx, i) }.uniq }
    end
    sizes = lists_for.call(Fixture.new).map(&:size)
    plans = (0...(sizes.max || 1)).map { |k| [nil, k] }
    sizes.each_with_index { |size, i| (1...size).each { |k| plans << [i, k] } }
    Enumerator.new do |y|
      plans.each do |position, k|
        fx = Fixture.new
        lists = lists_for.call(fx)
        args = lists.each_with_index.map do |alts, i|
          pick = position.nil? || position == i ? k : 0
          alts[pick] || alts.first
        end
        y << [args, fx]
      end
    end
  end

  def self.matches?(value, type)
    case type
    when "nil" then value.nil?
    when "Boolean" then [true, false].include?(value)
    when "true" then value == true
    when "false" then value == false
    when "Object", "-", "void", "self" then true
    when "Float" then value.is_a?(Float) || value.is_a?(Length)
    when /\AArray\((.*)\)\z/
      types = split_types(Regexp.last_match(1))
      value.is_a?(Array) && value.size == types.size && value.zip(types).all? { |v, t| matches?(v, t) }
    when /\AArray<(.*)>\z/
      types = split_types(Regexp.last_match(1))
      value.is_a?(Array) && value.all? { |v| types.any? { |t| matches?(v, t) } }
    when /\AHash/ then value.is_a?(Hash)
    else
      klass = begin
        Object.const_get(type)
      rescue NameError
        nil
      end
      !klass.nil? && value.is_a?(klass)
    end
  end

  # The host's classes and modules as the substitute defines them, each
  # reachable by its name (private helpers are not), and Object for the
  # top-level functions.
  def self.host_modules
    @host_modules ||= API.host_modules.sort_by(&:name)
  end

  # [module, kind, method name] of every public method the substitute
  # defines on a host class or module, and of its top-level functions.
  def self.substitute_methods
    @substitute_methods ||= begin
      list = host_modules.flat_map do |mod|
        own = mod.public_instance_methods(true).select { |n| API.substitute_method?(mod.instance_method(n)) }
        single = mod.singleton_class.public_instance_methods(true).select do |n|
          API.substitute_method?(mod.singleton_class.instance_method(n))
        end
        made = []
        if mod.is_a?(Class) && mod.respond_to?(:new) && API.substitute_method?(mod.instance_method(:initialize))
          made << [mod, "imethod", "initialize"]
        end
        own.map { |n| [mod, "imethod", n.to_s] } + single.map { |n| [mod, "smethod", n.to_s] } + made
      end
      funcs = Object.private_instance_methods(false).select { |n| API.substitute_method?(Object.instance_method(n)) }
      list + funcs.map { |n| [Object, "func", n.to_s] }
    end
  end

  def self.entry_for(mod, kind, name)
    API.lookup(kind, mod.equal?(Object) ? "Object" : mod.name, name)
  end

  # What a published mixin of the class (Enumerable, Comparable) already
  # gives every host object of it: the substitute may define it again.
  def self.mixin_method(mod, name)
    API.ancestry(mod.name).each do |a|
      core = { "Enumerable" => Enumerable, "Comparable" => Comparable }[a]
      return core.instance_method(name) if core&.method_defined?(name)
    end
    nil
  end

  # What Ruby itself gives the class or module in the host too: a method
  # of one of its ancestors that Ruby defines (every object's inspect, a
  # number's coerce).
  def self.object_method?(mod, kind, name)
    target = kind == "smethod" ? mod.singleton_class : mod
    target.ancestors.drop(1).any? do |a|
      (a.method_defined?(name, false) || a.private_method_defined?(name, false)) &&
        !API.substitute_method?(a.instance_method(name))
    end
  end

  def test_the_substitute_offers_only_published_methods
    extra = self.class.substitute_methods.reject do |mod, kind, name|
      self.class.entry_for(mod, kind, name) || self.class.mixin_method(mod, name) ||
        self.class.object_method?(mod, kind, name)
    end
    assert_empty extra.map { |mod, kind, name| "#{mod}#{kind == 'smethod' ? '.' : '#'}#{name}" },
                 "methods the host does not have"
  end

  def test_host_classes_have_their_published_superclasses_and_mixins
    wrong = self.class.host_modules.filter_map do |mod|
      info = API.classes[mod.name]
      next "#{mod} (not a published class or module)" unless info
      next unless mod.is_a?(Class)
      next if RUBY_CLASSES.include?(mod)

      want = API::CLASS_EXCEPTIONS.dig(mod.name, :superclass) || info[:superclass]
      next "#{mod} < #{mod.superclass} (published: < #{want})" if mod.superclass.name != want

      core = ((mod.ancestors - mod.superclass.ancestors) & [Enumerable, Comparable]).map(&:name)
      published = API.ancestry(mod.name)
      missing = (API.includes[mod.name] || []).reject { |m| mod.ancestors.map(&:name).include?(m) }
      added = core.reject { |m| published.include?(m) }
      "#{mod}: mixins missing #{missing}, not published #{added}" unless missing.empty? && added.empty?
    end
    assert_empty wrong
  end

  def test_the_substitute_defines_only_published_constants
    extra = self.class.host_modules.flat_map do |mod|
      mod.constants(false).filter_map do |c|
        value = mod.const_get(c)
        next if value.is_a?(Module) && self.class.host_modules.include?(value)
        next if (API.constants[mod.name] || []).include?(c.to_s)

        "#{mod}::#{c}" unless value.is_a?(Module) && !value.name.to_s.start_with?(mod.name)
      end
    end
    top = Object.constants.select do |c|
      where = Object.const_source_location(c)
      where && where[0].to_s.start_with?(API::SIM_LIB) && !Object.const_get(c).is_a?(Module)
    end
    extra.concat(top.reject { |c| (API.constants["Object"] || []).include?(c.to_s) }.map(&:to_s))
    assert_empty extra, "constants the host does not have"
  end

  # Argument counts a method of the class takes: its published forms and
  # those of a published mixin's method of that name.
  def self.counts(mod, entry, name)
    documented = entry.forms.flat_map { |f| f.more ? [f.count, f.count + 1, f.count + 2] : [f.count] }
    documented.concat(mixin_counts(mixin_method(mod, name))) if mixin_method(mod, name)
    documented.uniq.sort
  end

  # The counts Ruby's own mixin method takes, tried on a plain object that
  # has the mixin.
  def self.mixin_counts(method)
    sample = method.owner == Enumerable ? [] : 1
    (0..3).select do |n|
      method.bind(sample).call(*Array.new(n)) { |*| nil }
      true
    rescue ArgumentError => e
      !e.message.include?("wrong number of arguments")
    rescue StandardError
      true
    end
  end

  def self.accepted?(mod, entry, name, n)
    entry.accepts?(n) || counts(mod, entry, name).include?(n)
  end

  # Every documented form of every substitute method called, and every
  # count next to them: [problem text, ...] by kind of problem.
  def self.form_problems
    @form_problems ||= begin
      found = Hash.new { |h, k| h[k] = [] }
      probe = allocate
      substitute_methods.each do |mod, kind, name|
        entry = entry_for(mod, kind, name)
        next unless entry && !ABSTRACT.include?(mod.name)

        label = "#{mod}#{kind == 'imethod' ? '#' : '.'}#{name}"
        receiver = kind == "imethod" && name != "initialize" ? mod.name : nil
        if receiver && Fixture.new[receiver].nil?
          found[:fixture] << label
          next
        end
        top = counts(mod, entry, name).max
        (0..top + 1).each do |n|
          outcome, value = probe.probe(entry, n, receiver, mod)
          if accepted?(mod, entry, name, n)
            case outcome
            when :count, :missing then found[:refused] << "#{label}/#{n}: #{value.message}"
            when :error
              found[:unprobed] << "#{label}/#{n}: #{value.class}: #{value.message}" unless UNPROBED.key?("#{label}/#{n}")
            else
              form = entry.forms.find { |f| f.accepts?(n) }
              types = form ? form.returns : []
              unless types.empty? || types.any? { |t| matches?(value, t) }
                found[:answers] << "#{label}/#{n}: #{value.class} (published: #{types.join(' or ')})"
              end
            end
          elsif outcome != :count
            found[:accepted] << "#{label}/#{n}"
          end
        end
      end
      found
    end
  end

  def test_every_documented_argument_count_is_taken_and_no_other
    problems = self.class.form_problems
    assert_empty problems[:refused], "documented calls refused"
    assert_empty problems[:accepted], "argument counts the host refuses, taken"
    assert_empty problems[:fixture], "no object to call these on"
  end

  def test_answers_are_of_the_documented_types
    problems = self.class.form_problems
    assert_empty problems[:answers], "answers of other types than published"
    assert_empty problems[:unprobed], "documented calls that fail with the arguments the fixture gives"
  end

  # A version just before the given one ("17.0" => "16.9").
  def self.version_before(version)
    major, minor = API.version_key(version)
    minor.zero? ? "#{major - 1}.9.0" : "#{major}.#{minor - 1}.0"
  end

  def test_a_method_or_form_is_there_only_from_the_version_that_added_it
    wrong = []
    self.class.substitute_methods.each do |mod, kind, name|
      entry = self.class.entry_for(mod, kind, name)
      next unless entry && name != "initialize" && !ABSTRACT.include?(mod.name)

      entry.forms.map(&:version).uniq.each do |version|
        next if version == API::BASE_VERSION

        label = "#{mod}#{kind == 'imethod' ? '#' : '.'}#{name} (#{version})"
        fx = Fixture.new
        target = kind == "imethod" ? fx[mod.name] : mod
        target = Object.new if kind == "func"
        before = entry.forms.select { |f| (API.version_key(f.version) <=> API.version_key(version)).negative? }
        KavroSim::Host.version = self.class.version_before(version)
        if before.empty? && API.ruby_fallback(kind == "imethod" ? mod : mod.singleton_class, name.to_sym)
          # Ruby's own method of the name answers there, as in the host.
        elsif before.empty?
          wrong << "#{label}: there before it" if target.respond_to?(name, true)
          outcome, = call(entry, [], fx, target)
          wrong << "#{label}: answers before it" unless outcome == :missing
        else
          form = entry.forms.find { |f| f.version == version }
          outcome, = call(entry, [nil] * form.count, fx, target)
          wrong << "#{label}: #{form.count} arguments taken before it" unless outcome == :count
        end
        KavroSim::Host.version = "#{version}.0"
        wrong << "#{label}: missing in its version" unless target.respond_to?(name, true)
      ensure
        KavroSim::Host.reset!
      end
    end
    assert_empty wrong
  end

  # The committed table is what the stubs give, where they are at hand
  # (HOST_API_DIR, else beside the repository as on CI).
  def test_the_table_is_what_the_stubs_give
    stubs = ENV.fetch("HOST_API_DIR", File.expand_path("../shared/host-ruby-api", KavroTest::ROOT))
    skip "no stubs at #{stubs} (set HOST_API_DIR)" unless File.directory?(stubs)

    Dir.mktmpdir do |dir|
      out = File.join(dir, "table.tsv")
      _, err, status = Open3.capture3(RbConfig.ruby, File.join(KavroTest::ROOT, "tools/host_api/table.rb"), stubs, out)
      assert status.success?, err
      assert File.read(API::TABLE) == File.read(out), "the table is out of date: run `make host-api-table`"
    end
  end

  # An exception the table now covers, or for a method the substitute no
  # longer defines, has to go.
  def test_every_exception_is_still_needed
    ours = self.class.substitute_methods.map { |mod, kind, name| [kind, mod.equal?(Object) ? "Object" : mod.name, name] }
    stale = API::EXCEPTIONS.reject do |e|
      raw = API.table_entry(e[:kind], e[:owner], e[:name])
      used = ours.any? { |kind, owner, name| kind == e[:kind] && name == e[:name] && API.ancestry(owner).include?(e[:owner]) }
      needed = Array(e[:add]).all? { |k| raw.forms.none? { |f| f.key == k } } &&
               Array(e[:drop]).all? { |k| raw.forms.any? { |f| f.key == k } } &&
               (e[:version].nil? || raw.version != e[:version])
      used && needed
    end
    assert_empty stale.map { |e| "#{e[:owner]} #{e[:name]}" }
  end
end
