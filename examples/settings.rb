# A plug-in keeps its settings in the registry, next to the host's own, with
# KAVRO::Registry: it writes a few typed values, reads them back, lists what
# it has stored and removes everything when it is uninstalled.
#
#   ruby -I build -I sim/lib examples/settings.rb
require "kavro_sim"
require "kavrolib32_win64"

Registry = KAVRO::Registry

# Paths are relative to the host's own key unless told otherwise.
PLUGIN = "Kavro Example Plugin"
host_key = "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 20#{Sketchup.version.to_i}"
puts "The host keeps its settings under #{host_key.tr('/', '\\')}"

settings = {
  "Window/Width" => 640,                    # a small Integer: REG_DWORD
  "Window/Height" => 480,
  "Statistics/Bytes exported" => 5 * 2**40, # beyond 32 bits: REG_QWORD
  "Last file" => "C:/Users/Ada/Documents/Patio.skp",
  "Units" => "mm",
  "Licence" => nil,                         # nothing stored: REG_NONE
}
settings.each do |name, value|
  stored = Registry.write("#{PLUGIN}/#{name}", value)
  puts format("  wrote %-28s %-40s %s", name, value.inspect, stored ? "stored" : "NOT stored")
end

puts
puts "Read back:"
settings.each_key do |name|
  puts format("  %-28s %s", name, Registry.read("#{PLUGIN}/#{name}").inspect)
end

puts
puts "The plug-in's key holds the subkeys #{Registry.get_keys(PLUGIN).inspect}"
puts "and the values #{Registry.get_values(PLUGIN).inspect} (Licence, with nothing stored, is not listed)"
puts "Window: #{Registry.get_values("#{PLUGIN}/Window").inspect}"

# The same key named from its root, as any other program would name it.
width = Registry.read("#{host_key}/#{PLUGIN}/Window/Width", false)
puts "Read from the root: Window/Width = #{width}"
puts "A path that names no root key gives nil: #{Registry.read('HKCU/Software', false).inspect}"

# A value is changed by writing it again, and removed by name.
Registry.write("#{PLUGIN}/Units", "inch")
puts "Units now #{Registry.read("#{PLUGIN}/Units").inspect}; " \
     "removing Licence: #{Registry.delete("#{PLUGIN}/Licence")}"

# Uninstalling: a key goes with its values, but only once it has no
# subkeys, so the subkeys go first.
Registry.get_keys(PLUGIN).each { |sub| Registry.delete("#{PLUGIN}/#{sub}") }
puts "Uninstalled: #{Registry.delete(PLUGIN)}; the host's key lists it no more: " \
     "#{!Registry.get_keys(host_key, false).include?(PLUGIN)}"
