# frozen_string_literal: true

require "kavro_sim"

module KavroSim
  # Testing a plug-in without SketchUp: a simulated host desktop, the
  # extension loaded into it, the user's actions, and what reached the host.
  #
  #   require "minitest/autorun"
  #   require "kavro_sim/test_kit"
  #
  #   KavroSim::TestKit.start(:docking_pane, version: "23.1.340")
  #   require_relative "my_plugin"
  #
  #   class MyPluginTest < Minitest::Test
  #     include KavroSim::TestKit
  #
  #     def test_right_clicks_are_kept_from_the_host
  #       observing(MyPlugin::Tool.new) { click(viewport, 10, 20, button: :right) }
  #       assert_empty host_received(viewport, :WM_RBUTTONDOWN)
  #     end
  #   end
  #
  # The extension finds the host's windows once, when it loads, so a test
  # process has one host: start it once, at the top of the test file, before
  # the plug-in loads. Actions and the loop run on the simulated clock on
  # Linux and on real windows and real milliseconds under Wine.
  module TestKit
    class << self
      # The desktop of the running host.
      attr_reader :desktop

      # Builds the host of a generation (:older_frame, :docking_pane, :qt)
      # and version, then loads the extension (the build made for this Ruby,
      # through the loader when it is on the load path). Answers the desktop.
      def start(generation = :docking_pane, version: nil, **options)
        raise "the test host is already running (one per process)" if @desktop

        @desktop = Desktop.build(generation, version: version, **options)
        begin
          require "kavrolib"
        rescue LoadError
          require "kavrolib32_win64"
        end
        @desktop
      end
    end

    def desktop
      TestKit.desktop || raise("start the test host first: KavroSim::TestKit.start")
    end

    def main_window = desktop.main_window
    def viewport = KAVRO::Sketchup.get_viewport

    # Registers observers for the block's duration, then delivers what is
    # still waiting (post events) before removing them.
    def observing(*observers)
      observers.each { |o| KAVRO::Sketchup.add_observer(o) }
      yield(*observers)
      run_loop
    ensure
      observers.each { |o| KAVRO::Sketchup.remove_observer(o) }
    end

    # Runs the host's message loop for ms milliseconds (post events need 10).
    def run_loop(ms = nil)
      KavroSim.pump(ms || (KavroSim.capability?(:virtual_clock) ? 11 : 60))
    end

    # The user's actions (see KavroSim::Input): pointer, buttons, wheel,
    # menu commands, scene tabs, dragging and sizing the frame.
    %i[mouse_move mouse_out click button_down button_up wheel menu_command click_tab].each do |name|
      define_method(name) { |*args, **opts| KavroSim.public_send(name, *args, **opts) }
    end

    def drag_window(dx, dy, window: main_window) = KavroSim.drag_window(window, dx, dy)
    def activate(window = main_window) = KavroSim.activate(window)

    # The messages of a kind (a KavroSim constant name such as :WM_COMMAND,
    # or a number) that reached the window's own procedure, as
    # [wparam, lparam] pairs; clear_received forgets them.
    def host_received(window, message)
      number = message.is_a?(Symbol) ? KavroSim.const_get(message) : message
      KavroSim.messages(window).select { |m, *| m == number }.map { |_, wp, lp| [wp, lp] }
    end

    def clear_received(window) = KavroSim.clear_messages(window)
  end
end

# ---- The host's UI: what the simulated host shows the user (menus, the
# context menu, message boxes, the status bar), to read and answer in a test
# (KavroSim::HostUI, kavro_sim/host_ui.rb):
#
#   host_ui.click_menu_item("Extensions", "My Plug-in", "Run")
#   host_ui.answer_messagebox(IDYES)
module KavroSim
  module TestKit
    def host_ui
      KavroSim::HostUI
    end
  end
end
