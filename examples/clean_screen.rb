# frozen_string_literal: true

# Presentation mode, as a plug-in would offer it: the drawing area alone on
# the screen (full screen, no menu bar, no status or scenes bar, no toolbar
# containers, no floating toolbars, dialogs and trays put away), and
# everything as it was when the presentation ends.
#
#   ruby -Ibuild -Isim/lib examples/clean_screen.rb
#
# Here the host is the simulated one: a desktop of the docking-pane
# generation with a dialog, trays and toolbars open. In SketchUp, load the
# library instead and call PresentationMode.toggle from a menu item.
require "kavro_sim"

KavroSim::Desktop.build(:docking_pane, version: "21.0.391", dialogs: 1, docked_trays: [:right],
                                       floating_trays: 1, toolbars: 2, sliders: 1)
require "kavrolib32_win64"

module PresentationMode
  S = KAVRO::Sketchup
  CONTAINERS = (1..4).freeze

  @saved = nil

  class << self
    def active?
      !@saved.nil?
    end

    def toggle
      active? ? leave : enter
    end

    # Remembers what the plug-in changes, then clears the screen. The layout
    # is refreshed once, by the last bar that goes.
    def enter
      return false if active?

      @saved = {
        menu_bar: S.is_menu_bar_set?,
        border: S.is_viewport_border_set?,
        containers: CONTAINERS.map { |bar| S.is_toolbar_container_visible?(bar) },
        scenes_bar: S.is_scenes_bar_visible?,
        status_bar: S.is_status_bar_visible?
      }
      S.show_dialogs(false) # the trays go with them
      S.show_toolbars(false)
      S.show_toolbar_container(6, false, false)
      S.show_scenes_bar(false, false)
      S.show_status_bar(false)
      S.set_viewport_border(false)
      S.set_menu_bar(false)
      S.switch_full_screen(true, 2, 1) # the screen the host is on
      true
    end

    # Undoes it all; leaving full screen with restore mode 2 brings the frame
    # back as it was, maximized or not.
    def leave
      return false unless active?

      saved = @saved
      @saved = nil
      S.switch_full_screen(false, 2)
      S.set_menu_bar(saved[:menu_bar])
      S.set_viewport_border(saved[:border])
      CONTAINERS.zip(saved[:containers]) { |bar, shown| S.show_toolbar_container(bar, shown, false) }
      S.show_scenes_bar(saved[:scenes_bar], false)
      S.show_status_bar(saved[:status_bar])
      S.show_toolbars(true)
      S.show_dialogs(true)
      true
    end
  end
end

# An observer that tells when the host main window goes in and out of full screen.
class FullScreenReport
  def swo_on_switch_full_screen(entered)
    puts "  (the host #{entered ? 'entered' : 'left'} full screen)"
  end
end

def screen_report(title)
  s = KAVRO::Sketchup
  puts title
  puts "  full screen:        #{s.is_full_screen?}"
  puts "  menu bar:           #{s.is_menu_bar_set?}"
  puts "  status bar:         #{s.is_status_bar_visible?}"
  puts "  toolbar containers: #{(1..4).map { |bar| s.is_toolbar_container_visible?(bar) }.inspect}"
  puts "  dialogs and trays:  #{s.get_visible_dialogs.size} shown"
  puts "  floating toolbars:  #{s.get_visible_toolbars.size} shown"
end

KAVRO::Sketchup.add_observer(FullScreenReport.new)
screen_report("Before the presentation:")
PresentationMode.toggle
screen_report("During the presentation:")
PresentationMode.toggle
screen_report("After the presentation:")
