# A plug-in that watches the keys the host gets, keeps one key for its own
# tool, and keeps the host's shortcuts working while the menu bar is hidden.
#
#   ruby -Ibuild -Isim/lib examples/keys.rb
#
# It runs in a simulated host: KavroSim builds the host's windows, menu bar
# and shortcut list, and plays what the user types.
require "kavro_sim"

KavroSim::Host.shortcuts = ["Ctrl+S\tFile/Save", "Ctrl+Z\tEdit/Undo"]
desktop = KavroSim::Desktop.build(
  :docking_pane,
  menu: [["&File", [["&New\tCtrl+N", 101], ["&Save\tCtrl+S", 102], [nil], ["E&xit", 103]]],
         ["&Edit", [["&Undo\tCtrl+Z", 201], ["&Redo\tCtrl+Y", 202]]]]
)
require "kavrolib32_win64"

HOST = KAVRO::Sketchup
main = HOST.get_main_window

# ---- The plug-in

# Reports every key the host gets, and takes F5 for itself: answering 1
# swallows the key, so the host never sees it.
module KeyWatcher
  TOOL_KEY = "f5"

  def self.swp_on_key_down(name, code, typed)
    puts format("  down     %-8s code %3d  types %s", name, code, typed.inspect)
    return 1 if name == TOOL_KEY

    nil
  end

  def self.swp_on_key_extended(name, _code, _typed)
    puts "  held     #{name}"
    nil
  end

  def self.swp_on_key_up(name, _code, _typed)
    puts "  up       #{name}"
    nil
  end
end

# The host's commands, as they reach its main window.
module CommandWatcher
  def self.swp_on_command(id)
    puts "  command  #{id}"
    nil
  end
end

HOST.add_observer(KeyWatcher)
HOST.add_observer(CommandWatcher)

# ---- The user

KavroSim.activate(main)
puts "The user types \"Hi\" and holds the right arrow:"
KavroSim.type_text("Hi")
KavroSim.key_down(KavroSim::VK_RIGHT, repeats: 2)
KavroSim.key_up(KavroSim::VK_RIGHT)

puts "The user presses F5, which the plug-in keeps for its tool:"
KavroSim.clear_messages(main)
KavroSim.press_key(KavroSim::VK_F5)
f5_reached = KavroSim.messages(main).any? { |m, wp, _| m == KavroSim::WM_KEYDOWN && wp == KavroSim::VK_F5 }
puts "  the host saw F5: #{f5_reached}"

# The menu bar is hidden (a plug-in hides it for a clean workspace); the
# host's Ctrl+S still saves: the extension sends the menu command itself.
HOST.remove_observer(KeyWatcher)
puts "With the menu bar hidden, the user presses Ctrl+S:"
if HOST.respond_to?(:set_menu_bar)
  HOST.set_menu_bar(false)
else
  KavroSim.set_menu(main, nil) # what hiding the menu bar does to the host's window
end
KavroSim.press_key("S".ord, ctrl: true)
KavroSim.pump(20)
puts "  commands that reached the host: #{KavroSim.commands(main).inspect} (102 is File/Save)"
KavroSim.set_menu(main, desktop.menu_bar)

puts "The host's menu bar, by path:"
KAVRO::Menu.get_commands(HOST.get_menu_bar).each do |path, value|
  puts "  #{path.ljust(10)} #{KAVRO::Menu.is_valid?(value) ? 'submenu' : "command #{value}"}"
end
