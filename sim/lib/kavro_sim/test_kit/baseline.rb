# frozen_string_literal: true

module KavroSim
  module TestKit
    # The host as the tests start: taken once, before the first test (after
    # the plug-in has loaded), and brought back after every test, so tests
    # pass in any order: the desktop's windows, the registry, the scenes,
    # the observers and timers, the host's preferences, the active tool and
    # what plug-ins put into the host's UI (KavroSim::HostUI.state). The
    # reset works as the host's user and the host itself would: the
    # observers are taken off first (those the plug-in added at load are put
    # back afterwards, in their order; they hear swo_deactivate and
    # swo_activate), so nothing the reset does reaches them as an event.
    # What it cannot bring back it reports, and the test that left it so
    # fails.
    # @api private
    class Baseline
      SW_HIDE = 0
      SW_SHOWNA = 8
      SW_RESTORE = 9
      IDCANCEL = 2
      WS_MINIMIZE = 0x20000000
      WS_MAXIMIZE = 0x01000000
      WS_CAPTION = 0x00C00000

      # A window as the tests start: enough to bring its state back, and to
      # make it again when it is an owned window that was destroyed.
      Shot = Struct.new(:handle, :class_name, :text, :style, :ex_style, :rect, :visible, :parent, :owner,
                        :children, :host_dialog)

      def initialize(desktop, registry_paths)
        @desktop = desktop
        @registry_paths = registry_paths
        run_loop
        @observers = Watch.registered.dup
        @timers = Watch.timers.dup
        @host_ui = KavroSim::HostUI.state
        @preferences = copy(KavroSim::Host.preferences)
        @model = Sketchup.active_model
        @tools = @model ? @model.tools.send(:stack) : []
        @registry = registry_paths.map { |path| [path, Registry.snapshot(path)] }
        @pages = page_names
        @selected_page = selected_page_name
        @tabs = tab_texts
        @selected_tab = desktop.scene_tabs ? KavroSim.selected_tab(desktop.scene_tabs) : -1
        @windows = shoot_all
        @viewport = desktop.viewport
        @menu = KavroSim.menu(desktop.main_window)
        @foreground = KavroSim.foreground
        @focus = KavroSim.focus
        @cursor = KavroSim.cursor_pos
        @clip = KavroSim.clip_rect
        @layout = Input.keyboard_layout
        @windows_version = KavroSim.windows_version
        @monitors = KavroSim.monitors.map { |m| { area: m[:area], work: m[:work] } }
      end

      # Brings the host back; answers what could not be brought back.
      def restore
        problems = []
        step = lambda do |what, &work|
          work.call
        rescue StandardError => e
          problems << "#{what}: #{e.class}: #{e.message}"
        end
        main = @desktop.main_window
        unless KavroSim.window?(main)
          return ["the host main window was destroyed: the tests after this one have no host " \
                  "(a test that closes the host runs in a process of its own)"]
        end

        step.call("delivering what was still waiting") { run_loop }
        step.call("answering the open message boxes") { close_message_boxes }
        step.call("stopping the timers the test started") { stop_timers }
        step.call("the tools") { restore_tools }
        step.call("the menus, the context menu handlers and the host's timers") do
          KavroSim::HostUI.restore_state(@host_ui)
        end
        step.call("the host's preferences") { KavroSim::Host.preferences.replace(copy(@preferences)) }
        registered = Watch.registered.dup
        step.call("taking the observers off") do
          Watch.quietly { registered.each { |o| ::KAVRO::Sketchup.remove_observer(o) } }
        end
        step.call("letting go of the keys and buttons") { Input.release_all }
        step.call("the keyboard layout") do
          Input.restore_keyboard_layout(@layout) if Input.keyboard_layout != @layout
        end
        step.call("the main window") { restore_main_window }
        step.call("the host's windows") { problems.concat(restore_windows) }
        step.call("the scenes") do
          restore_pages
          restore_tabs
        end
        step.call("the registry") { @registry.each { |path, shot| Registry.restore(path, shot) } }
        step.call("focus and pointer") { restore_focus_and_pointer }
        step.call("the system's settings") { restore_system }
        step.call("the loop") { run_loop }
        step.call("putting the observers back") do
          Watch.quietly { @observers.each { |o| ::KAVRO::Sketchup.add_observer(o) } }
        end
        step.call("the message logs") do
          run_loop
          KavroSim.clear_all_messages
        end
        # What the host showed the user and the answers given for it.
        step.call("the host's UI") { KavroSim::HostUI.clear! }
        problems.concat(differences)
      end

      # What differs from the start now, in words (empty when nothing does).
      def differences
        out = []
        @windows.each do |shot|
          next unless KavroSim.window?(shot.handle)

          now = shoot(shot.handle)
          %i[visible style ex_style rect text].each do |field|
            next if now[field] == shot[field]

            out << format("window 0x%x (%s): %s is %s, was %s", shot.handle, shot.class_name, field,
                          show(field, now[field]), show(field, shot[field]))
          end
        end
        menu = KavroSim.menu(@desktop.main_window)
        out << "the main window's menu is #{menu.inspect}, was #{@menu.inspect}" if menu != @menu
        out << "the scenes are #{page_names.inspect}, were #{@pages.inspect}" if page_names != @pages
        out << "the scene tabs are #{tab_texts.inspect}, were #{@tabs.inspect}" if tab_texts != @tabs
        @registry.each do |path, shot|
          out << "the registry under #{path} differs from the start" if Registry.snapshot(path) != shot
        end
        out
      end

      private

      def run_loop
        KavroSim.pump(KavroSim.capability?(:virtual_clock) ? 30 : 120)
      end

      def show(field, value)
        %i[style ex_style].include?(field) ? format("0x%08x", value) : value.inspect
      end

      # ---- Message boxes and timers

      def close_message_boxes
        KavroSim.message_boxes.each do |box, *|
          buttons = KavroSim.message_box_buttons(box)
          KavroSim.answer_message_box(box, buttons.include?(IDCANCEL) ? IDCANCEL : buttons.first || IDCANCEL)
        end
        KavroSim.run_loop_until(10) { Watch.pending_boxes.zero? && KavroSim.message_boxes.empty? }
      end

      def stop_timers
        (Watch.timers - @timers).each { |id| ::KAVRO::Timer.stop(id) }
        Watch.timers.replace(@timers)
      end

      # The model's tools as they were (none chosen by a test stays active,
      # also in a model a test made afresh).
      def restore_tools
        model = Sketchup.active_model
        model&.tools&.send(:reset_to, model.equal?(@model) ? @tools : [])
      end

      def copy(preferences)
        Marshal.load(Marshal.dump(preferences))
      end

      # ---- Windows

      def roots
        d = @desktop
        [d.main_window, *d.dialogs, *d.tool_dialogs, *d.floating_trays, *d.toolbars].uniq
      end

      def shoot_all
        roots.flat_map { |root| tree(root) }
      end

      def tree(handle)
        shot = shoot(handle)
        [shot, *shot.children.flat_map { |child| tree(child) }]
      end

      def shoot(handle)
        Shot.new(handle, KavroSim.class_name(handle), KavroSim.text(handle), KavroSim.style(handle),
                 KavroSim.ex_style(handle), KavroSim.rect(handle), KavroSim.visible?(handle),
                 KavroSim.parent(handle), KavroSim.owner(handle), KavroSim.children(handle),
                 (@desktop.dialogs + @desktop.tool_dialogs).include?(handle))
      end

      # Out of full screen, minimized or maximized as the start was: through
      # the extension while it holds the frame in full screen (it keeps the
      # frame's earlier state), else as the frame's buttons do.
      def restore_main_window
        main = @desktop.main_window
        shot = @windows.first
        style = KavroSim.style(main)
        if (style & WS_CAPTION) != WS_CAPTION && (shot.style & WS_CAPTION) == WS_CAPTION &&
           ::KAVRO::Sketchup.respond_to?(:is_full_screen?) && ::KAVRO::Sketchup.is_full_screen?
          ::KAVRO::Sketchup.switch_full_screen(false)
          style = KavroSim.style(main)
        end
        if (style & (WS_MINIMIZE | WS_MAXIMIZE)) != (shot.style & (WS_MINIMIZE | WS_MAXIMIZE))
          KavroSim.show_window(main, SW_RESTORE)
        end
        KavroSim.set_menu(main, @menu) if KavroSim.menu(main) != @menu
      end

      # Every window of the start as it was, top-down; owned windows that
      # were destroyed are made again.
      def restore_windows
        problems = []
        @windows.each do |shot|
          # The view the host replaced stands in for the one of the start.
          if shot.handle == @viewport && !KavroSim.window?(shot.handle) && KavroSim.window?(@desktop.viewport)
            shot.handle = @viewport = @desktop.viewport
          end
          unless KavroSim.window?(shot.handle)
            problems.concat(remake(shot))
            next
          end
          now = shoot(shot.handle)
          KavroSim.set_style(shot.handle, shot.style) if now.style != shot.style
          KavroSim.set_ex_style(shot.handle, shot.ex_style) if now.ex_style != shot.ex_style
          place(shot) if KavroSim.rect(shot.handle) != shot.rect
          KavroSim.send_message(shot.handle, KavroSim::WM_SETTEXT, 0, shot.text) if KavroSim.text(shot.handle) != shot.text
          visible = KavroSim.visible?(shot.handle)
          KavroSim.show_window(shot.handle, shot.visible ? SW_SHOWNA : SW_HIDE) if visible != shot.visible
        end
        problems
      end

      def place(shot)
        left, top, right, bottom = shot.rect
        parent = KavroSim.parent(shot.handle)
        x, y = parent ? KavroSim.screen_to_client(parent, left, top) : [left, top]
        KavroSim.move_window(shot.handle, x, y, right - left, bottom - top)
      end

      # A destroyed window: the desktop's owned windows (dialogs, trays,
      # toolbars) are made again, with their children; the viewport the host
      # replaced is the desktop's new one. Nothing else can be made again.
      def remake(shot)
        return [] if @windows.any? { |s| s.children.include?(shot.handle) && !KavroSim.window?(s.handle) }
        unless roots.include?(shot.handle) && shot.handle != @desktop.main_window
          return [format("window 0x%x (%s) was destroyed, and the kit cannot make it again", shot.handle,
                         shot.class_name)]
        end

        old = shot.handle
        made = make(shot, shot.owner)
        replace_handle(old, made)
        []
      end

      def make(shot, owner, parent: nil)
        left, top, right, bottom = shot.rect
        x, y = parent ? KavroSim.screen_to_client(parent, left, top) : [left, top]
        handle = KavroSim.create_window(shot.class_name, shot.text, style: shot.style, ex_style: shot.ex_style,
                                                                    parent: parent, owner: parent ? nil : owner,
                                                                    x: x, y: y, width: right - left,
                                                                    height: bottom - top)
        KavroSim.host_dialog(handle) if shot.host_dialog
        old = shot.handle
        shot.handle = handle
        shot.children = shot.children.map do |child|
          child_shot = @windows.find { |s| s.handle == child }
          child_shot ? make(child_shot, nil, parent: handle) : child
        end
        @windows.each { |s| s.owner = handle if s.owner == old }
        handle
      end

      def replace_handle(old, new)
        @foreground = new if @foreground == old
        @focus = new if @focus == old
        d = @desktop
        [d.dialogs, d.tool_dialogs, d.floating_trays, d.toolbars].each { |list| list.map! { |h| h == old ? new : h } }
        return if d.generation == :qt || d.major_version >= 16 || !d.tool_dialogs.include?(new)

        KavroSim.host_dialogs_toggle(d.main_window, Desktop::TOGGLE_DIALOGS_COMMAND, d.tool_dialogs)
      end

      # ---- Scenes

      def pages
        model = Sketchup.active_model
        model ? model.pages.to_a : []
      end

      def page_names
        pages.map(&:name)
      end

      def selected_page_name
        model = Sketchup.active_model
        page = model && model.pages.selected_page
        page && page.name
      end

      def restore_pages
        model = Sketchup.active_model
        return unless model

        scenes = model.pages
        scenes.to_a.reject { |page| @pages.include?(page.name) }.each { |page| scenes.erase(page) }
        (@pages - page_names).each { |name| scenes.add(name) }
        wanted = scenes.to_a.find { |page| page.name == @selected_page }
        scenes.selected_page = wanted if wanted && !scenes.selected_page.equal?(wanted)
      end

      # The tabs the scenes left (or a test put there by hand).
      def tab_texts
        tabs = @desktop.scene_tabs
        return [] unless tabs && KavroSim.window?(tabs)

        Array.new(KavroSim.tab_count(tabs)) { |i| KavroSim.tab_text(tabs, i) }
      end

      def restore_tabs
        tabs = @desktop.scene_tabs
        return unless tabs && KavroSim.window?(tabs) && tab_texts != @tabs

        (KavroSim.tab_count(tabs) - 1).downto(0) { |i| KavroSim.delete_tab(tabs, i) }
        @tabs.each_with_index { |text, i| KavroSim.insert_tab(tabs, i, text) }
        KavroSim.select_tab(tabs, @selected_tab) if @selected_tab >= 0
      end

      # ---- Focus and pointer

      # The Windows version and the monitors, where a test can set them.
      def restore_system
        if KavroSim.capability?(:system_settings) && KavroSim.windows_version != @windows_version
          KavroSim.set_windows_version(*@windows_version)
        end
        now = KavroSim.monitors.map { |m| { area: m[:area], work: m[:work] } }
        KavroSim.set_monitors(@monitors) if KavroSim.capability?(:monitor_layout) && now != @monitors
      end

      def restore_focus_and_pointer
        KavroSim.activate(@foreground) if @foreground && KavroSim.foreground != @foreground &&
                                          KavroSim.window?(@foreground)
        KavroSim.set_focus(@focus) if @focus && KavroSim.focus != @focus && KavroSim.window?(@focus)
        KavroSim.clip_cursor(@clip) if KavroSim.clip_rect != @clip
        KavroSim.set_cursor_pos(*@cursor) if KavroSim.cursor_pos != @cursor
        KavroSim.release_capture if KavroSim.capture
      end
    end

    # A registry key's tree as the tests start, and brought back.
    # @api private
    module Registry
      module_function

      # [values, [[subkey, tree], ...]] of the key at path, nil when there is none.
      def snapshot(path)
        values = KavroSim.registry_values(path)
        return nil unless values

        keys = KavroSim.registry_keys(path) || []
        [values.sort_by(&:first), keys.sort.map { |key| [key, snapshot("#{path}\\#{key}")] }]
      end

      def restore(path, shot)
        return if snapshot(path) == shot

        KavroSim.registry_delete_tree(path)
        write(path, shot) if shot
      end

      def write(path, shot)
        values, keys = shot
        KavroSim.registry_create_key(path)
        values.each { |name, type, bytes| KavroSim.registry_write(path, name.empty? ? nil : name, type, bytes) }
        keys.each { |key, tree| write("#{path}\\#{key}", tree) if tree }
      end
    end
  end
end
