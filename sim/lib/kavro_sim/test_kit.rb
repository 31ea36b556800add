# frozen_string_literal: true

require "kavro_sim"
require "kavro_sim/test_kit/watch"
require "kavro_sim/test_kit/baseline"

module KavroSim
  # Testing a plug-in without SketchUp: a simulated host desktop, the real
  # extension loaded into it, the user's actions, and what reached the host.
  # Include it in a Minitest::Test.
  #
  # The extension finds the host's windows once, when it loads, so a test
  # process has one host: start it once, at the top of the test file, before
  # the plug-in loads. Actions and the loop run on the simulated clock on
  # Linux and on real windows and real milliseconds under Wine.
  #
  # Results cannot pass by accident:
  #
  # - {start} refuses to run when kavrolib is loaded already (it would have
  #   found no host), and checks that the extension found the desktop it built.
  # - Readings ({viewport}, {main_window}, the bars, the tabs) come from the
  #   desktop the kit built, never from the extension under test.
  # - Every action and reading raises for a window that is nil, 0 or
  #   destroyed, and a reading of a message log that overflowed raises.
  # - An exception raised during a test in an observer, a timer block or a
  #   message-box block, or in what the simulated host runs of the plug-in
  #   (a menu item's block, a context menu handler, a UI.start_timer block, a
  #   tool's method), fails the test, with its class, message, where it was
  #   raised and backtrace, unless the test expects it
  #   ({expect_callback_error}). So does an observer method named like an
  #   event that is none, or one that cannot take its event's arguments.
  # - A message box of the host takes only an answer it has a button for,
  #   one with only OK takes none, and answers that no box took fail the
  #   test ({KavroSim::HostUI.answer_messagebox}).
  # - Between tests the kit brings the host back as it was before the first
  #   test: focus, pointer, held keys and buttons, the registry under the
  #   host's key, the host's preferences (Sketchup.write_default), the
  #   scenes, full screen and the bars, the observers and timers (KAVRO's
  #   and UI.start_timer's), the active tool, the menu items and context
  #   menu handlers (those the plug-in added at load stay, those a test
  #   added go), open message boxes, and the message logs. What it cannot
  #   bring back fails the test that left it.
  #
  # @example A plug-in's test file
  #   require "minitest/autorun"
  #   require "kavro_sim/test_kit"
  #
  #   KavroSim::TestKit.start(:docking_pane, version: "22.0.354")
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
  module TestKit
    # What the kit raises when a test cannot go on truthfully.
    # @example
    #   error = assert_raises(KavroSim::TestKit::Error) { leave_full_screen }
    #   error.message   # => "the host is not in the full screen enter_full_screen entered"
    class Error < StandardError; end

    # ------------------------------------------------------------ the host

    class << self
      # The desktop of the running host (nil before {start}).
      # @example
      #   KavroSim::TestKit.desktop.generation   # => :docking_pane
      # @return [KavroSim::Desktop, nil]
      attr_reader :desktop

      # The build of kavrolib loaded: "kavrolib32_win64" (full) or
      # "kavrolib27_win64" (reduced).
      # @example
      #   KavroSim::TestKit.variant   # => "kavrolib32_win64"
      # @return [String, nil]
      attr_reader :variant

      # The registry keys the reset brings back (the host's own key, and
      # those given to {start}).
      # @example
      #   KavroSim::TestKit.registry_paths   # => ["HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 2022"]
      # @return [Array<String>]
      attr_reader :registry_paths

      # Builds the host of a generation and version and loads the extension
      # into it: the build that host gets in real life (SketchUp 2024 and
      # later the full one, 2021 to 2023 the reduced one), through the
      # loader, whatever Ruby runs the tests; or the one the test asks for.
      # Call it once, at the top of the test file, before the plug-in loads.
      #
      # @example The build of SketchUp 2022
      #   require "kavro_sim/test_kit"
      #   KavroSim::TestKit.start(:docking_pane, version: "22.0.354")
      #   KavroSim::TestKit.variant == "kavrolib27_win64" or raise "not the reduced build"
      # @example Asking for a build, and for a plug-in's own registry key to be brought back
      #   require "kavro_sim/test_kit"
      #   KavroSim::TestKit.start(:qt, variant: :reduced, registry: ["HKEY_CURRENT_USER/Software/Acme"])
      # @param generation [Symbol] :older_frame, :docking_pane or :qt
      # @param version [String, nil] the host version (nil: the generation's default)
      # @param variant [Symbol, String, nil] :full, :reduced or a build's name; nil: the host's own
      # @param registry [Array<String>] further registry keys the reset brings back
      # @param options [Hash] further options of {KavroSim::Desktop.build}
      # @return [KavroSim::Desktop]
      # @raise [Error] when the host runs already, kavrolib is loaded already, the host version
      #   gets no build in real life and no variant was asked for, or the extension did not find
      #   the desktop
      def start(generation = :docking_pane, version: nil, variant: nil, registry: [], **options)
        raise Error, "the test host is running already: start it once per process, at the top of the test file" if @desktop

        refuse_when_loaded
        wanted = variant_named(variant)
        @desktop = Desktop.build(generation, version: version, **options)
        @variant = load_extension(wanted)
        check_found_desktop
        Watch.install
        host_key = "HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 20#{@desktop.major_version}"
        @registry_paths = [host_key, *registry.map { |path| path.to_s.tr('/', '\\') }].uniq
        @desktop
      end

      # Whether {start} has run.
      # @example
      #   KavroSim::TestKit.started?   # => true
      # @return [Boolean]
      def started?
        !@desktop.nil?
      end

      # Whether the full build is loaded.
      # @example
      #   skip "the viewport snapshot is in the full build only" unless KavroSim::TestKit.full?
      # @return [Boolean]
      def full?
        @variant == Variants::FULL
      end

      # ---- For the Minitest hooks (and other frameworks' before/after).

      # Before a test: the host as it starts (taken before the first test),
      # fresh message logs, and no callback errors yet. Minitest tests that
      # include the kit call it themselves; another framework calls it
      # before each test, and {after_test} after it.
      # @example With another test framework than minitest
      #   require "kavro_sim/test_kit"
      #   KavroSim::TestKit.start(:qt)
      #
      #   KavroSim::TestKit.before_test
      #   KavroSim.click(KavroSim::TestKit.desktop.viewport, 10, 20)   # the test
      #   failure = KavroSim::TestKit.after_test
      #   raise failure if failure
      # @return [void]
      # @raise [Error] before {start}
      def before_test
        raise Error, "start the test host first: KavroSim::TestKit.start at the top of the test file" unless @desktop

        @baseline ||= Baseline.new(@desktop, @registry_paths)
        KavroSim.pump(0)
        KavroSim.clear_all_messages
        @errors_before_first_test ||= Watch.take
      end

      # After a test: the host brought back; answers the failure text (nil
      # when there is nothing to report): the callbacks that raised, the
      # observer methods the extension never calls as meant, the answers
      # for message boxes that never opened, and what the reset could not
      # bring back.
      # @example The failure of a test whose observer raised
      #   require "kavro_sim/test_kit"
      #   KavroSim::TestKit.start(:qt)
      #
      #   KavroSim::TestKit.before_test
      #   loud = Object.new
      #   def loud.swp_on_lbutton_down(_x, _y)
      #     raise "oops"
      #   end
      #   KAVRO::Sketchup.add_observer(loud)
      #   KavroSim.click(KavroSim::TestKit.desktop.viewport, 10, 20)
      #   failure = KavroSim::TestKit.after_test
      #   failure.include?("RuntimeError: oops\n  in swp_on_lbutton_down(10, 20)") or raise failure.inspect
      # @return [String, nil]
      def after_test
        answers = HostUI.waiting_answers
        reset_problems = @baseline ? @baseline.restore : []
        errors, problems = Watch.take
        early_errors, early_problems = @errors_before_first_test
        @errors_before_first_test = [[], []]
        report(errors + (early_errors || []), problems + (early_problems || []), answers, reset_problems)
      end

      private

      def refuse_when_loaded
        loaded = Variants.loaded
        return unless loaded || defined?(::KAVRO::Sketchup)

        raise Error, "kavrolib is loaded already (#{loaded ? loaded.last : 'KAVRO is defined'}), before " \
                     "KavroSim::TestKit.start built the host it looks for, so it found no host: call " \
                     "TestKit.start at the top of the test file, before requiring the plug-in (which requires " \
                     "kavrolib)"
      end

      def variant_named(variant)
        case variant
        when nil then nil
        when :full, Variants::FULL then Variants::FULL
        when :reduced, Variants::REDUCED then Variants::REDUCED
        else raise ArgumentError, "variant is :full, :reduced or nil (the host's own), not #{variant.inspect}"
        end
      end

      # The loader chooses, as in the host; a build the test asked for is
      # loaded first and the loader keeps it.
      def load_extension(wanted)
        require wanted if wanted
        begin
          require_loader
        rescue LoadError => e
          raise unless !wanted && e.message.start_with?("kavrolib has no build")

          raise Error, "#{e.message}. In real life this host gets no kavrolib; to test it anyway, ask for a " \
                       "build: TestKit.start(..., variant: :reduced) or variant: :full"
        end
        Variants.loaded.first
      end

      # The loader is kavrolib.rb on the load path (installed beside the
      # kit, or -Iloader in a checkout of the sources).
      def require_loader
        require "kavrolib"
      rescue LoadError => e
        raise unless e.path == "kavrolib"

        beside = File.expand_path("../../../loader", __dir__)
        raise Error, "the loader kavrolib.rb is not on the load path (-Iloader in the sources)" unless
          File.file?(File.join(beside, "kavrolib.rb"))

        $LOAD_PATH.push(beside)
        require "kavrolib"
      end

      def check_found_desktop
        found = ::KAVRO::Sketchup.get_main_window
        return if found == @desktop.main_window

        raise Error, format("the extension found %s as the host main window, not the desktop's 0x%x: its tests " \
                            "would act on one host and read another", found ? format("0x%x", found) : "none",
                            @desktop.main_window)
      end

      def report(errors, problems, answers, reset_problems)
        parts = []
        unless errors.empty?
          parts << "#{errors.size == 1 ? 'A callback' : "#{errors.size} callbacks"} raised (a test that means " \
                   "it to says so with expect_callback_error):\n#{errors.map(&:to_s).join("\n")}"
        end
        parts << "Observer methods that the extension never calls as meant:\n  #{problems.join("\n  ")}" unless problems.empty?
        unless answers.empty?
          parts << "Answers that no message box took (a box with only OK takes none): #{answers.join(', ')}"
        end
        unless reset_problems.empty?
          parts << "The kit could not bring the host back to where the tests start:\n  #{reset_problems.join("\n  ")}"
        end
        parts.empty? ? nil : parts.join("\n\n")
      end
    end

    # ------------------------------------------------------------ Minitest

    # @!visibility private
    def before_setup
      super
      TestKit.before_test
    end

    # @!visibility private
    def after_teardown
      failure = TestKit.after_test
      flunk(failure) if failure
    ensure
      super
    end

    # ------------------------------------------------------------ the desktop

    # The desktop the kit built.
    # @example
    #   desktop.generation  # => :docking_pane
    # @return [KavroSim::Desktop]
    def desktop
      TestKit.desktop || raise(Error, "start the test host first: KavroSim::TestKit.start")
    end

    # The host main window.
    # @example
    #   activate(main_window)
    # @return [Integer]
    def main_window
      desktop.main_window
    end

    # The host's drawing area, as the desktop built it (also when the
    # extension's own lookup finds another window).
    # @example
    #   click(viewport, 10, 20)
    # @return [Integer]
    def viewport
      desktop.viewport
    end

    # The status bar.
    # @example
    #   assert KavroSim.visible?(status_bar)
    # @return [Integer, nil] nil on Qt hosts
    def status_bar
      desktop.status_bar
    end

    # The scenes bar, which holds the scene tabs.
    # @example
    #   assert KavroSim.visible?(scenes_bar)
    # @return [Integer, nil] nil on Qt hosts
    def scenes_bar
      desktop.scenes_bar
    end

    # The scene tab control.
    # @example
    #   set_up_pages("Front", "Top")
    #   assert_equal 2, KavroSim.tab_count(scene_tabs)
    # @return [Integer, nil] nil on Qt hosts
    def scene_tabs
      desktop.scene_tabs
    end

    # The four toolbar containers: top, bottom, left, right.
    # @example
    #   top, = toolbar_containers
    # @return [Array<Integer>] empty on Qt hosts
    def toolbar_containers
      desktop.dock_panes.first(4)
    end

    # The host's menu bar.
    # @example
    #   assert_equal menu_bar, KavroSim.menu(main_window)
    # @return [Integer, nil]
    def menu_bar
      desktop.menu_bar
    end

    # The build of kavrolib loaded ("kavrolib32_win64" or "kavrolib27_win64").
    # @example
    #   skip "the snapshot is in the full build only" unless variant == "kavrolib32_win64"
    # @return [String]
    def variant
      TestKit.variant
    end

    # What the host shows the user, to read and answer: the menus, the
    # context menu, message boxes, the status bar and the value box
    # ({KavroSim::HostUI}).
    # @example
    #   UI.menu("Extensions").add_submenu("Acme Greeter").add_item("Greet") { UI.messagebox("Hello") }
    #   host_ui.click_menu_item("Extensions", "Acme Greeter", "Greet")
    #   host_ui.messageboxes   # => [["Hello", MB_OK]]
    # @return [Module] {KavroSim::HostUI}
    def host_ui
      KavroSim::HostUI
    end

    # ------------------------------------------------------------ the mouse

    # The pointer moves to (x, y) of the window's client area.
    # @example
    #   mouse_move(viewport, 100, 80)
    # @return [void]
    def mouse_move(window, x, y)
      Input.mouse_move(window, x, y)
    end

    # The pointer leaves the host's windows.
    # @example
    #   mouse_out
    # @return [void]
    def mouse_out
      Input.mouse_out
    end

    # A press and release of a mouse button at (x, y), the modifier keys held around it.
    # @example
    #   click(viewport, 10, 20)
    #   click(viewport, 10, 20, button: :right, ctrl: true)
    #   click(viewport, 10, 20, double: true)
    # @param window [Integer]
    # @param button [Symbol] :left, :right, :middle, :x1 or :x2
    # @param double [Boolean] clicks twice, the second press a double click
    # @return [void]
    def click(window, x, y, button: :left, double: false, ctrl: false, alt: false, shift: false)
      Input.click(window, x, y, button: button, double: double, ctrl: ctrl, alt: alt, shift: shift)
    end

    # A mouse button goes down at (x, y) and stays down.
    # @example
    #   button_down(viewport, 10, 20, button: :middle)
    # @return [void]
    def button_down(window, x, y, button: :left)
      Input.button_down(window, x, y, button: button)
    end

    # A mouse button held down comes up at (x, y).
    # @example
    #   button_down(viewport, 10, 20, button: :middle)
    #   button_up(viewport, 30, 20, button: :middle)
    # @return [void]
    def button_up(window, x, y, button: :left)
      Input.button_up(window, x, y, button: button)
    end

    # The wheel turns with the pointer at (x, y): notches away from the user
    # are positive, towards the user negative.
    # @example
    #   wheel(viewport, 10, 20, -1)                      # one notch towards the user
    #   wheel(viewport, 10, 20, 2, horizontal: true)     # tilted
    #   wheel(viewport, 10, 20, 1, ctrl: true)
    # @param notches [Integer] 120 units each
    # @return [void]
    def wheel(window, x, y, notches, horizontal: false, ctrl: false, alt: false, shift: false)
      Input.wheel(window, x, y, notches * 120, horizontal: horizontal, ctrl: ctrl, alt: alt, shift: shift)
    end

    # ------------------------------------------------------------ the keyboard

    # A key pressed and released, the modifier keys held around it. Keys go
    # to the window with the keyboard focus, as the user's do.
    # @example
    #   press_key(:f5)
    #   press_key("s", ctrl: true)
    #   press_key(KavroSim::VK_RIGHT)
    # @param key [Integer, String, Symbol] a virtual-key code, a letter or digit, or a key's name
    #   ("f5", "escape", "right", "ctrl", ...)
    # @return [void]
    def press_key(key, ctrl: false, alt: false, shift: false)
      Input.press_key(key, ctrl: ctrl, alt: alt, shift: shift)
    end

    # A key goes down and stays down; each repeat is one more key-down of
    # a key held (the extension reports them as swp_on_key_extended).
    # @example
    #   hold_key(:right, repeats: 3)
    #   release_key(:right)
    # @return [void]
    def hold_key(key, repeats: 0)
      Input.key_down(key, repeats: repeats)
    end

    # A key held down comes up.
    # @example
    #   release_key(:shift)
    # @return [void]
    def release_key(key)
      Input.key_up(key)
    end

    # Types text with the keys of the layout in use (Shift as needed).
    # @example
    #   type_text("Hello")
    # @return [void]
    def type_text(text)
      Input.type_text(text)
    end

    # Uses a keyboard layout from now on (the reset goes back to :us).
    # @example
    #   use_keyboard_layout(:us_international)
    # @param name [Symbol] :us or :us_international
    # @return [void]
    def use_keyboard_layout(name)
      Input.keyboard_layout = name
    end

    # ------------------------------------------------------------ windows

    # The user minimizes a window with its caption button.
    # @example
    #   minimize
    # @return [void]
    def minimize(window = main_window)
      system_command(window, 0xF020)
    end

    # The user maximizes a window with its caption button.
    # @example
    #   maximize
    # @return [void]
    def maximize(window = main_window)
      system_command(window, 0xF030)
    end

    # The user restores a minimized or maximized window.
    # @example
    #   restore
    # @return [void]
    def restore(window = main_window)
      system_command(window, 0xF120)
    end

    # The host's own full-screen command: the frame loses its caption and
    # borders and covers the primary monitor.
    # @example
    #   enter_full_screen
    #   assert_equal 0, KavroSim.style(main_window) & KavroSim::WS_CAPTION
    # @return [void]
    def enter_full_screen
      main = live(main_window)
      raise Error, "the host is in full screen already" if @kit_full_screen

      @kit_full_screen = [KavroSim.style(main), KavroSim.rect(main)]
      left, top, right, bottom = KavroSim.monitors.find { |m| m[:primary] }[:area]
      KavroSim.set_style(main, @kit_full_screen.first & ~(KavroSim::WS_CAPTION | KavroSim::WS_THICKFRAME))
      KavroSim.move_window(main, left, top, right - left, bottom - top)
      run_loop(0)
    end

    # The host leaves the full screen {enter_full_screen} entered.
    # @example
    #   enter_full_screen
    #   leave_full_screen
    # @return [void]
    def leave_full_screen
      raise Error, "the host is not in the full screen enter_full_screen entered" unless @kit_full_screen

      style, (left, top, right, bottom) = @kit_full_screen
      @kit_full_screen = nil
      KavroSim.set_style(live(main_window), style)
      KavroSim.move_window(main_window, left, top, right - left, bottom - top)
      run_loop(0)
    end

    # The user drags a window by its caption (the move loop: enter, moving, exit).
    # @example
    #   drag_window(40, 25)
    # @return [void]
    def drag_window(dx, dy, window: main_window)
      KavroSim.drag_window(live(window), dx, dy)
      run_loop(0)
    end

    # The user sizes a window by an edge or corner of its frame.
    # @example
    #   size_window(:bottom_right, 50, 30)
    # @param edge [Symbol] :left, :right, :top, :top_left, :top_right, :bottom, :bottom_left or :bottom_right
    # @return [void]
    def size_window(edge, dx, dy, window: main_window)
      edges = %i[left right top top_left top_right bottom bottom_left bottom_right]
      number = edges.index(edge) || raise(ArgumentError, "edge is one of #{edges.join(', ')}, not #{edge.inspect}")
      KavroSim.size_window(live(window), number + 1, dx, dy)
      run_loop(0)
    end

    # The user brings a top-level window to the front (it gets the focus).
    # @example
    #   activate(desktop.dialogs.first)
    #   activate                                        # the host main window
    # @return [void]
    def activate(window = main_window)
      KavroSim.activate(live(window))
      run_loop(0)
    end

    # ------------------------------------------------------------ scenes

    # The user adds scenes with these names; each new scene gets a tab and
    # becomes the selected one. Answers the pages.
    # @example
    #   first, second = set_up_pages("Front", "Top")
    # @return [Array<Sketchup::Page>]
    def set_up_pages(*names)
      pages = Sketchup.active_model.pages
      added = names.map { |name| pages.add(name) }
      run_loop(0)
      added
    end

    # The user clicks a scene tab (by index); the extension reports it as
    # swp_on_page_selected, and the host then selects the tab's scene.
    # @example
    #   set_up_pages("Front", "Top")
    #   click_tab(0)
    # @return [void]
    def click_tab(index, tabs: scene_tabs)
      Input.click_tab(live(tabs), index)
    end

    # The host selects a scene (as a plug-in does through
    # Sketchup::Pages#selected_page=); the extension reports it as
    # swo_on_page_selected.
    # @example
    #   set_up_pages("Front", "Top")
    #   select_page("Front")
    #   select_page(1)
    # @param page [Sketchup::Page, Integer, String] the page, its index or its name
    # @return [void]
    def select_page(page)
      pages = Sketchup.active_model.pages
      target = page.is_a?(Integer) || page.is_a?(String) ? pages[page] : page
      raise ArgumentError, "no scene #{page.inspect}" unless target

      pages.selected_page = target
      run_loop(0)
    end

    # ------------------------------------------------------------ menus

    # The user opens the menu bar and chooses a command (its id).
    # @example
    #   menu_command(102)
    # @return [void]
    def menu_command(command, window: main_window)
      Input.menu_command(window, command)
    end

    # The user opens the menu bar and leaves it without choosing.
    # @example
    #   open_menu
    # @return [void]
    def open_menu(window: main_window)
      Input.menu_command(window)
    end

    # ------------------------------------------------------------ the loop and observers

    # Runs the host's message loop for ms milliseconds (post events need 10).
    # @example
    #   run_loop
    #   run_loop(100)
    # @return [void]
    def run_loop(ms = nil)
      KavroSim.pump(ms || (KavroSim.capability?(:virtual_clock) ? 11 : 60))
    end

    # Adds observers for the block's duration; delivers what is still
    # waiting (post events) before removing them. An observer registered
    # already stays registered afterwards.
    # @example
    #   observing(MyPlugin::Tool.new) { click(viewport, 10, 20) }
    # @return [Object] the block's value
    def observing(*observers)
      added = []
      observers.each { |o| added << o if ::KAVRO::Sketchup.add_observer(o) }
      result = yield(*observers)
      run_loop
      result
    ensure
      # Only those it added: one registered before stays.
      added&.each { |o| ::KAVRO::Sketchup.remove_observer(o) }
    end

    # Marks exceptions that callbacks (observers, timer and message-box
    # blocks, and what the simulated host runs: menu items, context menu
    # handlers, UI.start_timer blocks, tools) are meant to raise while the
    # block runs: the first that matches is expected; a test without one
    # fails. Answers it.
    # @example
    #   divider = Object.new
    #   def divider.swp_on_lbutton_down(x, _y)
    #     x / 0
    #   end
    #   error = expect_callback_error(ZeroDivisionError) { observing(divider) { click(viewport, 1, 1) } }
    #   error.source   # => "swp_on_lbutton_down(1, 1) of #<Object>"
    # @param kind [Class] the exception's class (or a superclass)
    # @param message [Regexp, String, nil] what its message matches
    # @return [Watch::CallbackError]
    def expect_callback_error(kind = StandardError, message = nil)
      before = Watch.errors.size
      yield
      run_loop
      index = Watch.errors.each_index.find do |i|
        error = Watch.errors[i].error
        i >= before && error.is_a?(kind) && (message.nil? || error.message.match?(message))
      end
      flunk("expected a callback to raise #{kind}#{message ? " (#{message.inspect})" : ''}, and none did") unless index
      Watch.errors.delete_at(index)
    end

    # ------------------------------------------------------------ what the host received

    # The messages of a kind that reached a window's own procedure, as
    # [wparam, lparam] pairs, oldest first.
    # @example
    #   observing(MyPlugin::Tool.new) { click(viewport, 10, 20, button: :right) }
    #   assert_empty host_received(viewport, :WM_RBUTTONDOWN)
    #   menu_command(102)
    #   assert_equal [[102, 0]], host_received(main_window, :WM_COMMAND)
    # @param message [Symbol, Integer] a KavroSim constant's name (:WM_COMMAND) or a number
    # @return [Array<Array(Integer, Integer)>]
    # @raise [ArgumentError] for a window that is nil, 0 or destroyed
    # @raise [Error] when the window's log has let go of older messages
    def host_received(window, message)
      live(window)
      dropped = KavroSim.messages_dropped(window)
      if dropped.positive?
        raise Error, format("the message log of window 0x%x let go of %d older messages, so this reading would " \
                            "be incomplete: clear_received before the actions you check", window, dropped)
      end
      number = message.is_a?(Symbol) ? KavroSim.const_get(message) : message
      KavroSim.messages(window).select { |m, *| m == number }.map { |_, wp, lp| [wp, lp] }
    end

    # The virtual-key codes of the keys that reached the host, whichever of
    # its windows had the focus: :down for each press and each repeat
    # (WM_KEYDOWN, WM_SYSKEYDOWN), :up for each release.
    # @example
    #   observing(MyPlugin::Tool.new) { press_key(:f5) }   # the plug-in keeps F5
    #   refute_includes host_received_keys, KavroSim::VK_F5
    #   assert_includes host_received_keys(:up), KavroSim::VK_F5
    # @param kind [Symbol] :down or :up
    # @return [Array<Integer>]
    def host_received_keys(kind = :down)
      messages = { down: [0x100, 0x104], up: [0x101, 0x105] }.fetch(kind) do
        raise ArgumentError, "kind is :down or :up, not #{kind.inspect}"
      end
      host_keys.select { |_, m, *| messages.include?(m) }.map { |_, _, wp, _| wp }
    end

    # The characters the keys typed into the host's windows (WM_CHAR).
    # @example
    #   type_text("Hi")
    #   assert_equal "Hi", host_received_text
    # @return [String]
    def host_received_text
      units = host_keys.select { |_, m, *| m == 0x102 }.map { |_, _, wp, _| wp & 0xFFFF }
      units.pack("v*").force_encoding(Encoding::UTF_16LE).encode(Encoding::UTF_8)
    end

    # The command ids that reached the host main window (WM_COMMAND).
    # @example
    #   menu_command(102)
    #   assert_equal [102], host_commands
    # @return [Array<Integer>]
    def host_commands
      host_received(main_window, :WM_COMMAND).map { |wp, _| wp & 0xFFFF }
    end

    # Forgets what reached a window (nil: every window, and the keys).
    # @example
    #   clear_received(viewport)
    #   clear_received
    # @return [void]
    def clear_received(window = nil)
      if window.nil?
        KavroSim.clear_all_messages
      else
        KavroSim.clear_messages(live(window))
      end
      nil
    end

    # ------------------------------------------------------------ pieces

    private def live(window)
      Input.window!(window)
    end

    private def system_command(window, command)
      KavroSim.send_message(live(window), KavroSim::WM_SYSCOMMAND, command, 0)
      run_loop(0)
    end

    # The key messages that reached windows of this process.
    private def host_keys
      dropped = KavroSim.key_messages_dropped
      raise Error, "the key log let go of #{dropped} older messages: clear_received before the keys you check" if dropped.positive?

      ours = KavroSim.process_id
      KavroSim.key_messages.select do |window, *|
        owner = KavroSim.thread_process(window)
        owner.nil? || owner.last == ours
      end
    end
  end
end
