# A plug-in's-eye tour of kavrolib on a simulated host desktop.
#
#   make demo
#
# The demo builds a desktop of the docking-pane generation (main window,
# viewport, status bar, scenes bar, dock panes), loads the extension into it
# the way a plug-in does with `require`, and prints what the extension sees.
require "kavro_sim"

desktop = KavroSim::Desktop.build(:docking_pane)

def hex(handle)
  handle ? format("0x%08X", handle) : "nil"
end

puts "Simulated host: SketchUp #{Sketchup.version} (process #{Process.pid})"
puts "  main window  #{hex(desktop.main_window)}  #{KavroSim.class_name(desktop.main_window)}"
puts "               \"#{KavroSim.text(desktop.main_window)}\""
puts "  viewport     #{hex(desktop.viewport)}  #{KavroSim.class_name(desktop.viewport)}"
puts "  status bar   #{hex(desktop.status_bar)}  #{KavroSim.class_name(desktop.status_bar)}"
puts "  scenes bar   #{hex(desktop.scenes_bar)}  holding #{KavroSim.class_name(desktop.scene_tabs)}"
desktop.dock_panes.each_with_index do |pane, i|
  puts "  dock pane #{i + 1}  #{hex(pane)}  #{KavroSim.class_name(pane)}"
end

# What a plug-in does: load the extension.
require "kavrolib32_win64"

puts
puts "KAVRO loaded. Its modules:"
KAVRO.constants.sort.each do |name|
  value = KAVRO.const_get(name)
  puts format("  KAVRO::%-14s %s", name, value.class)
end
console = KAVRO::MultiLineText.allocate
puts
puts "A #{console.class} record can be made: #{console.inspect[0, 40]}..."

# Geometry at work on a model, through KAVRO::Geometry.
puts
puts "== KAVRO::Geometry on a patio =="
load File.join(__dir__, "geometry_tour.rb")

# The host's model as the extension sees it: a cube in a group inside a component.
puts
puts "== The host's model: a crate =="
load File.join(__dir__, "model_tour.rb")
