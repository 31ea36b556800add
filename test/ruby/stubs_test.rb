# The API reference (docs/stubs) against the built extension: every module and
# class of KAVRO, every function and alias, and every argument count. The
# stubs are loaded in a fresh interpreter without the extension; the
# extension is loaded here; the documented observer events are compared with
# the events the extension sends.
require "helper"
require "kavro_sim"
KavroSim::Desktop.build(:docking_pane)
require "kavrolib32_win64"

class StubsTest < Minitest::Test
  STUBS = File.join(KavroTest::ROOT, "docs", "stubs")

  # Loads the stubs and prints one line per module or class and per
  # function: "module NAME", "class NAME", or
  # "NAME.function required optional rest" ("#" for an instance method).
  LISTER = <<~'RUBY'
    Dir[File.join(ARGV.fetch(0), "*.rb")].sort.each { |file| load file }
    walk = lambda do |mod|
      puts "#{mod.is_a?(Class) ? "class" : "module"} #{mod.name}"
      shape = lambda do |method|
        kinds = method.parameters.map(&:first)
        [kinds.count(:req), kinds.count(:opt), kinds.include?(:rest) ? 1 : 0].join(" ")
      end
      mod.singleton_methods(false).each { |m| puts "#{mod.name}.#{m} #{shape.call(mod.method(m))}" }
      if mod.is_a?(Class)
        (mod.public_instance_methods(false) + mod.private_instance_methods(false)).each do |m|
          puts "#{mod.name}##{m} #{shape.call(mod.instance_method(m))}"
        end
      end
      mod.constants(false).map { |c| mod.const_get(c) }.grep(Module).each { |inner| walk.call(inner) }
    end
    walk.call(KAVRO)
  RUBY

  COUNT_ERROR = /\AWrong number of arguments! Expected (?:at least )?\d+(?:(?:\.\.| or )\d+)? arguments\.\z/

  # What the stubs declare: names of modules and classes, and for each
  # function name [required, optional, rest?].
  def stubs
    out, err, ok = KavroTest.ruby("ARGV.replace([#{STUBS.dump}]); #{LISTER}", load_path: [])
    assert ok, "the stubs do not load:\n#{err}"
    modules = []
    functions = {}
    out.each_line(chomp: true) do |line|
      kind, *shape = line.split(" ")
      if %w[module class].include?(kind)
        modules << line
      else
        required, optional, rest = shape.map(&:to_i)
        functions[kind] = [required, optional, rest == 1]
      end
    end
    [modules, functions]
  end

  # What the extension defines, in the same form, with the C argument count
  # (-1 for a function that checks its own range).
  def extension
    modules = []
    functions = {}
    walk = lambda do |mod|
      modules << "#{mod.is_a?(Class) ? "class" : "module"} #{mod.name}"
      mod.singleton_methods(false).each { |m| functions["#{mod.name}.#{m}"] = [mod, m, mod.method(m).arity] }
      if mod.is_a?(Class)
        (mod.public_instance_methods(false) + mod.private_instance_methods(false)).each do |m|
          functions["#{mod.name}##{m}"] = [mod, m, mod.instance_method(m).arity]
        end
      end
      mod.constants(false).map { |c| mod.const_get(c) }.grep(Module).each { |inner| walk.call(inner) }
    end
    walk.call(KAVRO)
    [modules, functions]
  end

  # The message a function that checks its own range raises for a count
  # outside it, called on the module (instance methods are never of this kind
  # here), or nil when the call raised none.
  def count_message(mod, name, count)
    mod.public_send(name, *Array.new(count))
    nil
  rescue ArgumentError, TypeError, RangeError => e
    e.is_a?(ArgumentError) && e.message.match?(COUNT_ERROR) ? e.message : nil
  end

  def test_the_stubs_declare_exactly_what_the_extension_defines
    stub_modules, stub_functions = stubs
    ext_modules, ext_functions = extension
    problems = []
    (ext_modules - stub_modules).each { |m| problems << "#{m}: not in the stubs" }
    (stub_modules - ext_modules).each { |m| problems << "#{m}: in the stubs, not in the extension" }
    (ext_functions.keys - stub_functions.keys).sort.each { |f| problems << "#{f}: not in the stubs" }
    (stub_functions.keys - ext_functions.keys).sort.each { |f| problems << "#{f}: in the stubs, not in the extension" }

    (ext_functions.keys & stub_functions.keys).sort.each do |key|
      mod, name, arity = ext_functions[key]
      required, optional, rest = stub_functions[key]
      if arity >= 0
        next if required == arity && optional.zero? && !rest

        problems << "#{key}: takes #{arity} arguments, the stub #{required} required, #{optional} optional" \
                    "#{rest ? ", and more" : ""}"
        next
      end
      if optional.zero? && !rest
        problems << "#{key}: takes a range of arguments, the stub a fixed #{required}"
        next
      end
      # A range: the count error names the bounds. Too few arguments show it
      # without doing anything; too many as well, for a bounded range.
      expected = if rest
                   "Wrong number of arguments! Expected at least #{required} arguments."
                 else
                   "Wrong number of arguments! Expected #{required}..#{required + optional} arguments."
                 end
      calls = []
      calls << required - 1 if required.positive?
      calls << required + optional + 1 unless rest
      # A function taking either of two counts (its stub: the optional
      # arguments go together) names both.
      either = "Wrong number of arguments! Expected #{required} or #{required + optional} arguments." if optional > 1
      calls.each do |count|
        message = count_message(mod, name, count)
        next if message == expected || (either && message == either)

        problems << "#{key} with #{count} arguments: #{message ? message.inspect : "no count error"}, " \
                    "the stub says #{expected.inspect}"
      end
    end

    # The observer events, documented only (sketchup_observer.rb is all
    # comment), against the events the extension sends.
    sent = File.read(File.join(KavroTest::ROOT, "host", "events.def")).scan(/^KV_EVENT\(\w+, "(\w+)"\)/).flatten
    documented = File.read(File.join(STUBS, "sketchup_observer.rb")).scan(/^#\s+def (sw[op]_\w+)\(/).flatten
    (sent - documented).each { |e| problems << "observer event #{e}: not documented" }
    (documented - sent).each { |e| problems << "observer event #{e}: documented, never sent" }
    assert problems.empty?, "the stubs and the extension differ:\n  #{problems.join("\n  ")}"
  end
end

# The driver's reference (docs/driver) against the built driver: every
# native function of KavroSim, with its argument count. Its Ruby functions
# are documented from their own sources.
class DriverReferenceTest < Minitest::Test
  LISTER = <<~'RUBY'
    load ARGV.fetch(0)
    KavroSim.singleton_methods(false).sort.each do |m|
      kinds = KavroSim.method(m).parameters.map(&:first)
      puts [m, kinds.count(:req), kinds.count(:opt), (kinds & %i[rest key keyrest]).empty? ? 0 : 1].join(" ")
    end
  RUBY

  def test_the_reference_declares_exactly_the_drivers_native_functions
    path = File.join(KavroTest::ROOT, "docs", "driver", "kavro_sim.rb")
    out, err, ok = KavroTest.ruby("ARGV.replace([#{path.dump}]); #{LISTER}", load_path: [])
    assert ok, "the driver's reference does not load:\n#{err}"
    documented = out.lines.map(&:split).map { |name, *shape| [name, shape.map(&:to_i)] }.to_h
    native = KavroSim.singleton_methods(false).select { |m| KavroSim.method(m).source_location.nil? }
    problems = []
    (native.map(&:to_s) - documented.keys).sort.each { |m| problems << "KavroSim.#{m}: not in the reference" }
    (documented.keys - native.map(&:to_s)).sort.each { |m| problems << "KavroSim.#{m}: in the reference, not in the driver" }
    native.each do |m|
      required, optional, rest = documented[m.to_s] || next
      arity = KavroSim.method(m).arity
      fits = arity >= 0 ? required == arity && optional.zero? && rest.zero? : optional.positive? || rest.positive?
      problems << "KavroSim.#{m}: takes #{arity}, the reference #{documented[m.to_s].inspect}" unless fits
    end
    assert problems.empty?, "the driver's reference and the driver differ:\n  #{problems.join("\n  ")}"
  end
end
