# frozen_string_literal: true

module KavroSim
  # What the simulated host shows its user, recorded, and what the user does
  # with it, for tests: the menus plug-ins add items to, the context menu,
  # message boxes (answered here, since nobody can click them), the status
  # bar and value box texts, and typing into the value box while a tool is
  # active. The host's own side (UI, Sketchup::Menu, the tools of a model)
  # keeps its state here.
  #
  #   KavroSim::HostUI.menu_items("Extensions")            # => ["Shelf Maker"]
  #   KavroSim::HostUI.click_menu_item("Extensions", "Shelf Maker", "Build")
  #   KavroSim::HostUI.context_menu_items                  # what a right click offers
  #   KavroSim::HostUI.answer_messagebox(IDYES)            # for the next box
  #   KavroSim::HostUI.messageboxes                        # => [["Delete it?", MB_YESNO]]
  #   KavroSim::HostUI.status_text                         # the status bar's prompt
  #   KavroSim::HostUI.type_in_vcb("25mm")                 # to the active tool
  #
  # A menu item chosen here runs in the test, so what it raises reaches the
  # test. Blocks the host runs on its own (timers, context menu handlers,
  # tool callbacks from the view's messages) are protected as the host
  # protects them: an exception is written to $stdout, as the host's Ruby
  # console shows it, and kept in errors.
  module HostUI
    # A message box opened with choices that the test gave no answer for.
    class UnansweredMessageBox < StandardError; end

    # The host's menus, by the names UI.menu takes ("Plugins" is the older
    # name of "Extensions").
    MENUS = %w[File Edit View Camera Draw Tools Window Extensions Help Developer].freeze
    MENU_ALIASES = { "Plugins" => "Extensions" }.freeze
    # Menu item state answers of a validation procedure.
    GRAYED = 1
    DISABLED = 2

    # Status bar panes of Sketchup.set_status_text.
    PANES = %i[prompt vcb_label vcb_value].freeze

    # Timers run on a window of their own, by WM_TIMER.
    WM_TIMER = 0x0113
    TIMER_WINDOW_CLASS = "KavroSim:HostTimers"

    @menus = {}
    @context_handlers = []
    @answers = []
    @boxes = []
    @status = {}
    @errors = []
    @timers = {}
    @next_timer = 0
    @next_item = 0
    @timer_window = nil

    class << self
      # ---------------------------------------------------------- for tests

      # The labels of a menu's entries in order ("-" for a separator): of a
      # host menu, or of a submenu by the labels leading to it.
      def menu_items(menu, *path)
        entries_at(host_menu(menu), path).map(&:label)
      end

      # Chooses a menu item as the user does: runs its block and answers
      # what it answered. An item its validation procedure grays out or
      # disables cannot be chosen (ArgumentError).
      def click_menu_item(menu, *path)
        choose(host_menu(menu), path)
      end

      # What the validation procedure of an item answers now (MF_ENABLED
      # when it has none).
      def menu_item_state(menu, *path)
        item = find_entry(host_menu(menu), path)
        item.state
      end

      # What a right click in the view offers: the context menu that the
      # handlers build (each is run on a fresh menu, in the order they were
      # added), as labels; with a path, of a submenu.
      def context_menu_items(*path)
        entries_at(context_menu, path).map(&:label)
      end

      def click_context_menu_item(*path)
        choose(context_menu, path)
      end

      # Answers (IDOK, IDYES, ...) for the message boxes that open next, in
      # order. A box with only an OK button needs none.
      def answer_messagebox(*answers)
        answers.each { |a| @answers << Integer(a) }
        @answers.size
      end

      # The message boxes shown so far: [text, type] each.
      def messageboxes
        @boxes.map(&:dup)
      end

      # The status bar texts: the prompt, the value box label and its value.
      def status_text
        @status[:prompt]
      end

      def vcb_label
        @status[:vcb_label]
      end

      def vcb_value
        @status[:vcb_value]
      end

      # The user types text into the value box and presses Enter: the
      # active tool of the active model hears onUserText (when it answers
      # enableVCB? with true, or has no enableVCB?). Answers whether a tool
      # took it.
      def type_in_vcb(text)
        model = Sketchup.active_model
        tool = model && model.tools.send(:active)
        return false unless tool && tool.respond_to?(:onUserText)
        return false if tool.respond_to?(:enableVCB?) && !tool.enableVCB?

        run_block("onUserText") { tool.onUserText(String(text), model.active_view) }
        true
      end

      # The host's timers still waiting: [id, seconds, repeat] each.
      def timers
        @timers.map { |id, t| [id, t[:seconds], t[:repeat]] }
      end

      # Exceptions raised by blocks the host ran on its own.
      attr_reader :errors

      # A host with no plug-in UI: no menu items, context handlers, boxes,
      # answers, status texts, timers or errors.
      def reset!
        @timers.keys.each { |id| stop_timer(id) }
        @menus = {}
        @context_handlers = []
        clear!
      end

      # Forgets what was shown and answered (message boxes, answers not used
      # yet, status texts, errors), keeping what plug-ins added: menus,
      # context menu handlers, timers.
      def clear!
        @answers = []
        @boxes = []
        @status = {}
        @errors = []
        nil
      end

      # ----------------------------------------------------- the host's side

      # The Sketchup::Menu of a host menu name.
      def host_menu(name)
        label = MENU_ALIASES.fetch(name.to_s, name.to_s)
        raise ArgumentError, "The host has no menu #{name.inspect}" unless MENUS.include?(label)
        if label == "Developer" && !KavroSim::Host::PublishedApi.present_in_host?("21.1")
          raise ArgumentError, "The host has no menu \"Developer\" before 2021.1"
        end

        @menus[label] ||= Sketchup::Menu.send(:new, label)
      end

      def next_item_id
        @next_item += 1
      end

      def add_context_handler(block)
        @context_handlers << block
        @context_handlers.size
      end

      # A box as the user answers it.
      def show_messagebox(text, type)
        @boxes << [text, type]
        buttons = type & 0x0F
        return IDOK if @answers.empty? && (buttons == MB_OK || type == MB_MULTILINE)
        raise UnansweredMessageBox, "A message box opened that the test did not answer: #{text.inspect}" if @answers.empty?

        @answers.shift
      end

      def set_status(pane, text)
        @status[pane] = text
      end

      # A timer of the host: the block runs after seconds (again and again
      # with repeat) while the message loop runs.
      def start_timer(seconds, repeat, block)
        id = (@next_timer += 1)
        @timers[id] = { seconds: seconds, repeat: repeat, block: block }
        window = timer_window
        KavroSim.set_timer(window, id, [(seconds * 1000).round, 1].max) if window
        id
      end

      def stop_timer(id)
        return unless @timers.delete(id)

        KavroSim.kill_timer(@timer_window, id) if @timer_window && KavroSim.window?(@timer_window)
      end

      # Runs a block the host runs on its own, as the host does: an
      # exception goes to the console and to errors.
      def run_block(what)
        yield
      rescue Exception => e # rubocop:disable Lint/RescueException
        raise if e.is_a?(NoMemoryError) || e.is_a?(SystemExit) || e.is_a?(Interrupt)

        @errors << e
        $stdout.puts("Error in #{what}: #{e.message}")
        $stdout.puts(e.backtrace.first) if e.backtrace&.first
        nil
      end

      # The view's messages that reach the host: the active tool hears them.
      def viewport_message(msg, wparam, lparam)
        model = Sketchup.active_model
        tool = model && model.tools.send(:active)
        return unless tool

        event = TOOL_EVENTS[msg]
        return unless event && tool.respond_to?(event[0])

        view = model.active_view
        args = event[1].call(wparam, lparam, view)
        run_block(event[0].to_s) { tool.public_send(event[0], *args) }
      end

      # Window messages to tool callbacks, with their arguments.
      POINTER = lambda do |wparam, lparam, view|
        x = lparam & 0xFFFF
        y = (lparam >> 16) & 0xFFFF
        x -= 0x10000 if x >= 0x8000
        y -= 0x10000 if y >= 0x8000
        [wparam & 0xFFFF, x, y, view]
      end
      KEY = ->(wparam, lparam, view) { [wparam, (lparam & 0xFFFF).positive? ? 1 : 0, (lparam >> 16) & 0xFFFF, view] }
      TOOL_EVENTS = {
        0x0200 => [:onMouseMove, POINTER], 0x0201 => [:onLButtonDown, POINTER],
        0x0202 => [:onLButtonUp, POINTER], 0x0203 => [:onLButtonDoubleClick, POINTER],
        0x0204 => [:onRButtonDown, POINTER], 0x0205 => [:onRButtonUp, POINTER],
        0x0207 => [:onMButtonDown, POINTER], 0x0208 => [:onMButtonUp, POINTER],
        0x0100 => [:onKeyDown, KEY], 0x0101 => [:onKeyUp, KEY]
      }.freeze

      # The view window the host listens to (the desktop builder sets it).
      def watch_viewport(window)
        return unless KavroSim.respond_to?(:on_host_message) && window

        KavroSim.on_host_message(window) { |msg, wparam, lparam| viewport_message(msg, wparam, lparam) }
      end

      private

      def timer_window
        return nil unless KavroSim.respond_to?(:create_window) && KavroSim.respond_to?(:on_host_message)
        return @timer_window if @timer_window && KavroSim.window?(@timer_window)

        @timer_window = KavroSim.create_window(TIMER_WINDOW_CLASS)
        KavroSim.on_host_message(@timer_window) { |msg, wparam, _| timer_fired(wparam) if msg == WM_TIMER }
        @timer_window
      end

      def timer_fired(id)
        timer = @timers[id]
        return unless timer

        stop_timer(id) unless timer[:repeat]
        run_block("timer") { timer[:block].call }
      end

      def context_menu
        menu = Sketchup::Menu.send(:new, "Context")
        @context_handlers.each { |h| run_block("context menu handler") { h.call(menu) } }
        menu
      end

      def entries_at(menu, path)
        path.each do |label|
          entry = menu.send(:entries).find { |e| e.label == label.to_s }
          raise ArgumentError, "No #{label.inspect} in the menu #{menu.send(:title).inspect}" unless entry&.submenu

          menu = entry.submenu
        end
        menu.send(:entries)
      end

      def find_entry(menu, path)
        raise ArgumentError, "A menu item's labels are needed" if path.empty?

        entry = entries_at(menu, path[0...-1]).find { |e| e.label == path.last.to_s && e.block }
        raise ArgumentError, "No item #{path.last.inspect} in the menu" unless entry

        entry
      end

      def choose(menu, path)
        item = find_entry(menu, path)
        state = item.state
        if (state & (GRAYED | DISABLED)).positive?
          raise ArgumentError, "The menu item #{path.last.inspect} is grayed out or disabled"
        end

        item.block.call
      end
    end
  end
end
