# frozen_string_literal: true

# Loaded before a test file (RUBYOPT=-r.../host_call_recorder.rb, so that
# the Ruby processes a test starts load it too), it records every call the
# extension itself makes into the host substitute — which method, on which
# class, with how many arguments, on which host version — and appends them
# at exit to the file KAVRO_HOST_CALLS names, one "class kind method count
# version" line each. extension_host_calls_test.rb runs test files so and
# holds what they record against the host's published API.
module HostCallRecorder
  @calls = {}
  @loading = false

  class << self
    # Whether the extension may be the caller: it is loading, or it has
    # loaded (its window procedures, hooks and timers run inside the
    # driver's functions). Calls under GC.stress repeat calls already made,
    # and are left out for speed.
    def active?
      (@loading || @functions) && !GC.stress
    end

    # A call made by the extension itself: the caller's frame is one of the
    # extension's native functions (wrapped here, so that frame's path is
    # this file's), a native function of the driver (the message loop, a
    # message sent: the extension's window procedures, hooks and timers run
    # there), or the extension's entry while it loads. A call from Ruby code
    # the extension runs (a block, an observer) has a Ruby frame of its own
    # in between.
    def from_extension?(location)
      return false if location.nil?

      label = location.base_label.to_s
      return label.include?("require") if @loading

      (location.path == __FILE__ && @functions.include?(label)) || driver_functions.include?(label)
    end

    def driver_functions
      @driver_functions ||= if defined?(::KavroSim) && ::KavroSim.respond_to?(:pump)
                              ::KavroSim.singleton_methods(false).select { |n| ::KavroSim.method(n).source_location.nil? }
                                        .map(&:to_s)
                            else
                              []
                            end
    end

    def record(owner, kind, name, count)
      @calls[[owner, kind, name.to_s, count, KavroSim::Host.effective_version]] = true
    end

    def write(path)
      File.open(path, "a") { |io| @calls.each_key { |c| io.puts(c.join(" ")) } }
    end

    # Wraps every substitute method of every host class and module (once
    # the process has the substitute).
    def install_host
      return if @host_installed || !defined?(::KavroSim::Host::PublishedApi)

      @host_installed = true
      KavroSim::Host::PublishedApi.host_modules.each do |mod|
        wrap_host(mod, mod.name, "imethod", mod.public_instance_methods(true) + [:initialize]) unless mod.equal?(Object)
        wrap_host(mod.singleton_class, mod.name, "smethod", mod.singleton_class.public_instance_methods(true))
      end
    end

    # Wraps the extension's functions, so that the frame of one is known by
    # its caller's path, this file.
    def install_extension
      return if @functions

      mods = [::KAVRO] + ::KAVRO.constants.map { |c| ::KAVRO.const_get(c) }.grep(Module)
      @functions = []
      mods.each do |mod|
        names = mod.singleton_methods(false)
        @functions.concat(names.map(&:to_s))
        wrapper = Module.new
        names.each { |name| define_forwarder(wrapper, name, mod.method(name).arity, "super") }
        mod.singleton_class.prepend(wrapper)
        wrap_in_place(mod) if mod.is_a?(Class)
      end
    end

    # A class's own methods are wrapped where they are, so that they still
    # bind only to its instances.
    def wrap_in_place(klass)
      klass.public_instance_methods(false).each do |name|
        @functions << name.to_s
        original = :"host_call_recorder_#{name}"
        arity = klass.instance_method(name).arity
        klass.send(:alias_method, original, name)
        klass.send(:private, original)
        define_forwarder(klass, name, arity, original.to_s)
      end
    end

    # A method that calls the wrapped one, with the same arity (tests read
    # the extension's arities).
    def define_forwarder(target, name, arity, callee)
      required = arity.negative? ? -arity - 1 : arity
      params = Array.new(required) { |i| "a#{i}" }
      params << "*rest" if arity.negative?
      list = (params + ["&block"]).join(", ")
      target.module_eval(<<~RUBY, __FILE__, __LINE__ + 1)
        def #{name}(#{list})
          #{callee}(#{list})
        end
      RUBY
    end

    def loading(flag)
      @loading = flag
    end

    private

    def wrap_host(target, owner, kind, names)
      api = KavroSim::Host::PublishedApi
      ours = names.uniq.select do |n|
        n != :respond_to? && (target.method_defined?(n) || target.private_method_defined?(n)) &&
          api.substitute_method?(target.instance_method(n))
      end
      return if ours.empty?

      wrapper = Module.new
      ours.each do |name|
        params = target.instance_method(name).parameters
        if params.all? { |k, _| k == :req } && name.to_s.match?(/\A[a-z_][\w]*[?!=]?\z/i)
          # A fixed count: no Array made per call.
          list = (Array.new(params.size) { |i| "a#{i}" } + ["&block"]).join(", ")
          wrapper.module_eval(<<~RUBY, __FILE__, __LINE__ + 1)
            def #{name}(#{list})
              if HostCallRecorder.active? && HostCallRecorder.from_extension?(caller_locations(1, 1).first)
                HostCallRecorder.record(#{owner.inspect}, #{kind.inspect}, #{name.to_s.inspect}, #{params.size})
              end
              super(#{list})
            end
          RUBY
        else
          wrapper.send(:define_method, name) do |*args, &block|
            if HostCallRecorder.active? && HostCallRecorder.from_extension?(caller_locations(1, 1).first)
              HostCallRecorder.record(owner, kind, name, args.size)
            end
            super(*args, &block)
          end
        end
        wrapper.send(:private, name) if name == :initialize
      end
      target.prepend(wrapper)
    end
  end
end

module Kernel
  alias host_call_recorder_require require

  # Calls made while the extension loads come from its entry; once it has
  # loaded, its functions are wrapped.
  def require(name)
    return host_call_recorder_require(name) unless name.to_s.start_with?("kavrolib")

    HostCallRecorder.install_host
    HostCallRecorder.loading(true)
    loaded = host_call_recorder_require(name)
    HostCallRecorder.install_extension if loaded && defined?(::KAVRO)
    loaded
  ensure
    HostCallRecorder.loading(false) if name.to_s.start_with?("kavrolib")
  end
  private :require
end
at_exit { HostCallRecorder.write(ENV.fetch("KAVRO_HOST_CALLS")) if ENV["KAVRO_HOST_CALLS"] }

# Ruby 2.7's compaction, an experiment there, now and then crashes a process
# that carries these wrappers: "[BUG] Segmentation fault" inside
# GC.verify_compaction_references with only Ruby frames on the stack (the
# ray walk in Ruby crashes as the extension's does), in about one run in ten
# of geometry_raytest_test under load, never in the same runs without this
# file and never on Ruby 3. These runs are for the host calls; what the
# compaction tests claim is checked by their runs without the recorder. So
# on Ruby 2.7 a compaction asked for here is a full collection.
if RUBY_VERSION < "3" && GC.respond_to?(:verify_compaction_references)
  module GC
    def self.verify_compaction_references(**)
      start
      {}
    end
  end
end
