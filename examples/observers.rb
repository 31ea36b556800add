# An observer, the way a plug-in writes one: it watches the host's window,
# keeps left clicks in the viewport for a tool of its own, stops one menu
# command, and follows the scenes.
#
#   make demo
#
# The driver plays a short stretch of use on a simulated host: the user
# minimises and restores the window, clicks in the viewport, chooses two menu
# commands and clicks a scene tab.
require "kavro_sim"

desktop = KavroSim::Desktop.build(:docking_pane)
model = Sketchup.active_model
model.pages.add("Front")
model.pages.add("Top")
model.pages.selected_page = model.pages["Front"]

require "kavrolib32_win64"

# The plug-in's observer. Preview events ("swp_") answer 1 to keep the
# input from the host.
class PresentationTool
  EDIT_DELETE = 102

  def swo_activate
    puts("  activated")
  end

  def swo_on_minimize
    puts("  the window was minimised")
  end

  def swo_on_restore
    puts("  the window was restored")
  end

  def swo_on_post_restore
    puts("  ... and the host has redrawn it (10 ms later)")
  end

  def swp_on_lbutton_down(x, y)
    puts "  left button down at (#{x}, #{y}): the tool takes it, the host never sees it"
    1
  end

  def swp_on_command(id)
    if id == EDIT_DELETE
      puts "  command #{id} (Edit/Delete) stopped"
      1
    else
      puts "  command #{id} goes on to the host"
    end
  end

  def swp_on_page_selected(from, to, from_index, to_index)
    puts "  scene tab clicked: #{from.name} (#{from_index}) -> #{to.name} (#{to_index})"
  end

  def swo_on_quit
    puts("  the host is closing")
  end
end

tool = PresentationTool.new
puts "add_observer: #{KAVRO::Sketchup.add_observer(tool)}"

puts "The user:"
main = desktop.main_window
KavroSim.show_window(main, KavroSim::SW_MINIMIZE)
KavroSim.show_window(main, KavroSim::SW_RESTORE)
KavroSim.pump(20)
KavroSim.click(desktop.viewport, 320, 200)
KavroSim.menu_command(main, 101)
KavroSim.menu_command(main, PresentationTool::EDIT_DELETE)
KavroSim.click_tab(desktop.scene_tabs, 1)
puts "  the host now shows the scene \"#{model.pages.selected_page.name}\""
desktop.destroy
