# frozen_string_literal: true

require "sketchup/ui" # the host's names of message box types and answers

module KavroSim
  # What the simulated host shows its user, recorded, and what the user does
  # with it, for tests: the menus plug-ins add items to, the context menu,
  # message boxes (answered here, since nobody can click them), the status
  # bar and value box texts, and typing into the value box while a tool is
  # active. The host's own side (UI, Sketchup::Menu, the tools of a model)
  # keeps its state here. A test of the kit reaches it as {TestKit#host_ui}.
  #
  # What the host runs of a plug-in's (a menu item's block, a context menu
  # handler, a timer's block, a tool's methods) is protected as the host
  # protects it: an exception is written to $stdout, as the host's Ruby
  # console shows it, and kept in {errors}, and the host goes on. Under the
  # test kit such an exception fails the test that was running, unless the
  # test expects it (TestKit#expect_callback_error).
  #
  # Between tests the kit brings back what the plug-ins had put here when
  # the first test started (the menus' items, the context menu handlers,
  # the timers; what a test added goes), and forgets what was shown and
  # answered ({clear!}).
  #
  # @example A menu item that asks before it acts
  #   UI.menu("Extensions").add_submenu("Acme Cleaner").add_item("Delete All") do
  #     Sketchup.status_text = "Deleted" if UI.messagebox("Delete it?", MB_YESNO) == IDYES
  #   end
  #   host_ui.answer_messagebox(IDYES)                      # for the next box
  #   host_ui.click_menu_item("Extensions", "Acme Cleaner", "Delete All")
  #   host_ui.messageboxes   # => [["Delete it?", MB_YESNO]]
  #   host_ui.status_text    # => "Deleted"
  module HostUI
    # A message box opened with choices that the test gave no answer for
    # ({answer_messagebox}). Like minitest's own failures it is no
    # StandardError, so a plug-in's `rescue => e` around its dialog does not
    # hide it from the test.
    # @example
    #   error = assert_raises(KavroSim::HostUI::UnansweredMessageBox) { UI.messagebox("Save first?", MB_YESNO) }
    #   error.message   # => "A message box opened that the test did not answer: \"Save first?\" (MB_YESNO: IDYES, IDNO)"
    class UnansweredMessageBox < Exception; end # rubocop:disable Lint/InheritException

    # A message box took an answer it has no button for (IDRETRY for a
    # Yes/No box): the test's answer could not have been the user's. No
    # StandardError either.
    # @example
    #   host_ui.answer_messagebox(IDRETRY)
    #   error = assert_raises(KavroSim::HostUI::ImpossibleAnswer) { UI.messagebox("Delete it?", MB_YESNO) }
    #   error.message   # => "The message box \"Delete it?\" (MB_YESNO: IDYES, IDNO) has no button for the answer IDRETRY"
    class ImpossibleAnswer < Exception; end # rubocop:disable Lint/InheritException

    # The answers of message boxes by their names.
    # @api private
    ANSWERS = %i[IDOK IDCANCEL IDABORT IDRETRY IDIGNORE IDYES IDNO]
              .to_h { |name| [Object.const_get(name), name.to_s] }.freeze
    # The types of message boxes (the low four bits of UI.messagebox's
    # type): name and buttons, by their answers.
    # @api private
    BOX_TYPES = { MB_OK: %i[IDOK], MB_OKCANCEL: %i[IDOK IDCANCEL], MB_ABORTRETRYIGNORE: %i[IDABORT IDRETRY IDIGNORE],
                  MB_YESNOCANCEL: %i[IDYES IDNO IDCANCEL], MB_YESNO: %i[IDYES IDNO], MB_RETRYCANCEL: %i[IDRETRY IDCANCEL] }
                .to_h { |name, buttons| [Object.const_get(name), [name.to_s, buttons.map { |b| Object.const_get(b) }]] }
                .freeze

    # The host's menus, by the names UI.menu takes ("Developer" from host
    # 2021.1).
    MENUS = %w[File Edit View Camera Draw Tools Window Extensions Help Developer].freeze
    # Older names of the host's menus: "Plugins" is "Extensions".
    MENU_ALIASES = { "Plugins" => "Extensions" }.freeze
    # Menu item state answers of a validation procedure.
    # @api private
    GRAYED = 1
    # @api private
    DISABLED = 2

    # Status bar panes of Sketchup.set_status_text.
    # @api private
    PANES = %i[prompt vcb_label vcb_value].freeze

    # Timers run on a window of their own, by WM_TIMER.
    # @api private
    WM_TIMER = 0x0113
    # @api private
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
      # @example
      #   acme = UI.menu("Extensions").add_submenu("Acme Lister")
      #   acme.add_item("Count") { 42 }
      #   acme.add_separator
      #   acme.add_item("About") { UI.messagebox("Acme Lister 1.0") }
      #   host_ui.menu_items("Extensions", "Acme Lister")               # => ["Count", "-", "About"]
      #   host_ui.menu_items("Plugins").include?("Acme Lister")         # => true
      # @param menu [String] a host menu's name, as UI.menu takes it
      # @param path [Array<String>] the labels of the submenus leading to the menu read
      # @return [Array<String>]
      # @raise [ArgumentError] for a menu the host has not, or a label that is no submenu
      def menu_items(menu, *path)
        entries_at(host_menu(menu), path).map(&:label)
      end

      # Chooses a menu item as the user does: runs its block and answers
      # what it answered (nil when it raised: see {errors}). An item its
      # validation procedure grays out or disables cannot be chosen
      # (ArgumentError).
      # @example
      #   counter = UI.menu("Extensions").add_submenu("Acme Counter")
      #   counter.add_item("Count") { 42 }
      #   host_ui.click_menu_item("Extensions", "Acme Counter", "Count")   # => 42
      #   locked = counter.add_item("Reset") { 0 }
      #   counter.set_validation_proc(locked) { MF_GRAYED }
      #   assert_raises(ArgumentError) { host_ui.click_menu_item("Extensions", "Acme Counter", "Reset") }
      # @param menu [String] a host menu's name
      # @param path [Array<String>] the labels of the submenus, then the item's
      # @return [Object] what the item's block answered
      # @raise [ArgumentError] for no such item, or one that is grayed out or disabled
      def click_menu_item(menu, *path)
        choose(host_menu(menu), path, "the menu item #{[menu, *path].join(' > ')}")
      end

      # What the validation procedure of an item answers now (MF_ENABLED
      # when it has none).
      # @example
      #   menu = UI.menu("Extensions").add_submenu("Acme Report")
      #   selected = false
      #   item = menu.add_item("Report") { nil }
      #   menu.set_validation_proc(item) { selected ? MF_ENABLED : MF_GRAYED }
      #   host_ui.menu_item_state("Extensions", "Acme Report", "Report")   # => MF_GRAYED
      #   selected = true
      #   host_ui.menu_item_state("Extensions", "Acme Report", "Report")   # => MF_ENABLED
      # @return [Integer] MF_ENABLED, MF_GRAYED, MF_DISABLED, with MF_CHECKED
      # @raise [ArgumentError] for no such item
      def menu_item_state(menu, *path)
        item = find_entry(host_menu(menu), path)
        item.state
      end

      # What a right click in the view offers: the context menu that the
      # handlers build (each is run on a fresh menu, in the order they were
      # added), as labels; with a path, of a submenu.
      # @example
      #   UI.add_context_menu_handler { |menu| menu.add_submenu("Acme Context").add_item("Measure") { 12 } }
      #   host_ui.context_menu_items.include?("Acme Context")   # => true
      #   host_ui.context_menu_items("Acme Context")            # => ["Measure"]
      # @param path [Array<String>] the labels of the submenus leading to the menu read
      # @return [Array<String>]
      # @raise [ArgumentError] for a label that is no submenu
      def context_menu_items(*path)
        entries_at(context_menu, path).map(&:label)
      end

      # Chooses an item of the context menu as the user does, from a menu
      # the handlers build afresh: runs its block and answers what it
      # answered (nil when it raised: see {errors}).
      # @example
      #   UI.add_context_menu_handler { |menu| menu.add_submenu("Acme Pick").add_item("Pick") { :picked } }
      #   host_ui.click_context_menu_item("Acme Pick", "Pick")   # => :picked
      # @param path [Array<String>] the labels of the submenus, then the item's
      # @return [Object] what the item's block answered
      # @raise [ArgumentError] for no such item, or one that is grayed out or disabled
      def click_context_menu_item(*path)
        choose(context_menu, path, "the context menu item #{path.join(' > ')}")
      end

      # Answers the user gives the message boxes that open next, as the
      # buttons' answers (IDYES, IDNO, IDOK, IDCANCEL, IDABORT, IDRETRY,
      # IDIGNORE). How answers meet boxes:
      #
      # - A box with only an OK button (MB_OK, MB_MULTILINE) takes no answer:
      #   it answers IDOK.
      # - Every other box takes the oldest answer given for its text (+to:+,
      #   a String equal to the whole text or a Regexp that matches it), and
      #   when there is none, the oldest answer given without +to:+.
      # - An answer the box has no button for is refused (ImpossibleAnswer);
      #   a box that finds no answer raises UnansweredMessageBox.
      # - Under the test kit, answers no box took fail the test: the box the
      #   test answered never opened.
      #
      # Answers how many are waiting.
      # @example In order
      #   host_ui.answer_messagebox(IDYES, IDCANCEL)          # => 2
      #   UI.messagebox("Shelf saved.")                       # => IDOK
      #   UI.messagebox("Save the shelf?", MB_YESNOCANCEL)    # => IDYES
      #   UI.messagebox("Save the boards?", MB_YESNOCANCEL)   # => IDCANCEL
      # @example By the box's text
      #   host_ui.answer_messagebox(IDNO, to: "Delete the shelf?")
      #   host_ui.answer_messagebox(IDYES)
      #   UI.messagebox("Save the shelf?", MB_YESNO)     # => IDYES
      #   UI.messagebox("Delete the shelf?", MB_YESNO)   # => IDNO
      # @param answers [Array<Integer>]
      # @param to [String, Regexp, nil] the text of the box they are for (nil: any box)
      # @return [Integer]
      # @raise [ArgumentError] for an answer no box has, or a +to:+ that is no String or Regexp
      def answer_messagebox(*answers, to: nil)
        raise ArgumentError, "to: is a box's text (a String or a Regexp), not #{to.inspect}" unless
          to.nil? || to.is_a?(String) || to.is_a?(Regexp)

        answers = answers.map { |a| Integer(a) }
        wrong = answers.find { |a| !ANSWERS.key?(a) }
        raise ArgumentError, "An answer is one of #{ANSWERS.values.join(', ')}, not #{wrong}" if wrong

        answers.each { |a| @answers << [a, to.is_a?(String) ? to.dup : to] }
        @answers.size
      end

      # The answers given that no message box has taken yet, oldest first,
      # in words.
      # @example
      #   host_ui.answer_messagebox(IDNO, to: /Delete/)
      #   host_ui.waiting_answers   # => ["IDNO for /Delete/"]
      #   UI.messagebox("Delete the shelf?", MB_YESNO)
      #   host_ui.waiting_answers   # => []
      # @return [Array<String>]
      def waiting_answers
        @answers.map { |answer, to| to ? "#{ANSWERS[answer]} for #{to.inspect}" : ANSWERS[answer] }
      end

      # The message boxes shown so far: [text, type] each.
      # @example
      #   UI.messagebox("Shelf saved")
      #   host_ui.messageboxes   # => [["Shelf saved", MB_OK]]
      # @return [Array<Array(String, Integer)>]
      def messageboxes
        @boxes.map(&:dup)
      end

      # The status bar's prompt (Sketchup.status_text=, or
      # Sketchup.set_status_text with SB_PROMPT).
      # @example
      #   Sketchup.status_text = "Pick the first corner"
      #   host_ui.status_text   # => "Pick the first corner"
      # @return [String, nil] nil until a plug-in set one
      def status_text
        @status[:prompt]
      end

      # The value box's label (Sketchup.set_status_text with SB_VCB_LABEL).
      # @example
      #   Sketchup.set_status_text("Width", SB_VCB_LABEL)
      #   host_ui.vcb_label   # => "Width"
      # @return [String, nil]
      def vcb_label
        @status[:vcb_label]
      end

      # The value box's value (Sketchup.set_status_text with SB_VCB_VALUE).
      # @example
      #   Sketchup.set_status_text("600mm", SB_VCB_VALUE)
      #   host_ui.vcb_value   # => "600mm"
      # @return [String, nil]
      def vcb_value
        @status[:vcb_value]
      end

      # The user types text into the value box and presses Enter: the
      # active tool of the active model hears onUserText (when it answers
      # enableVCB? with true, or has no enableVCB?). Answers whether a tool
      # took it.
      # @example
      #   tool = Object.new
      #   def tool.onUserText(text, _view)
      #     (@typed ||= []) << text
      #   end
      #   def tool.typed
      #     @typed
      #   end
      #   Sketchup.active_model.select_tool(tool)
      #   host_ui.type_in_vcb("25mm")   # => true
      #   tool.typed                    # => ["25mm"]
      #   Sketchup.active_model.select_tool(nil)
      #   host_ui.type_in_vcb("30mm")   # => false
      # @param text [String]
      # @return [Boolean]
      def type_in_vcb(text)
        model = Sketchup.active_model
        tool = model && model.tools.send(:active)
        return false unless tool && tool.respond_to?(:onUserText)
        return false if tool.respond_to?(:enableVCB?) && !tool.enableVCB?

        text = String(text)
        run_block("onUserText(#{text.inspect}, view) of the tool #{describe(tool)}") do
          tool.onUserText(text, model.active_view)
        end
        true
      end

      # The host's timers still waiting (UI.start_timer): [id, seconds,
      # repeat] each.
      # @example
      #   id = UI.start_timer(60, true) { nil }
      #   host_ui.timers.assoc(id).drop(1)   # => [60.0, true]
      #   UI.stop_timer(id)
      #   host_ui.timers.assoc(id)           # => nil
      # @return [Array<Array(Integer, Float, Boolean)>]
      def timers
        @timers.map { |id, t| [id, t[:seconds], t[:repeat]] }
      end

      # Exceptions raised in what the host ran of the plug-ins' (menu items,
      # context menu handlers, timers, tool callbacks), oldest first.
      # @example
      #   expect_callback_error(ArgumentError) do
      #     UI.start_timer(0) { raise ArgumentError, "no shelf to update" }
      #     run_loop
      #   end
      #   host_ui.errors.map(&:message)   # => ["no shelf to update"]
      # @return [Array<Exception>]
      attr_reader :errors

      # Where each exception of {errors} goes besides: the test kit has it
      # called with the exception and the callback that raised it.
      # @api private
      attr_writer :error_listener

      # What plug-ins have put into the host's UI: the menus' entries with
      # their validation procedures, the context menu handlers, the timers.
      # The kit takes it before the first test and brings it back after
      # each ({restore_state}).
      # @api private
      def state
        { menus: @menus.map { |label, menu| [label, menu_state(menu)] }.to_h,
          handlers: @context_handlers.dup,
          timers: @timers.map { |id, timer| [id, timer.dup] }.to_h }
      end

      # Back to a {state}: the menus hold the entries they held then (a
      # menu first used since holds none), the handlers and timers added
      # since are gone, and a repeating timer of then that was stopped runs
      # again (one that ran once has run, as in the host).
      # @api private
      def restore_state(state)
        (@timers.keys - state[:timers].keys).each { |id| stop_timer(id) }
        state[:timers].each do |id, timer|
          next if @timers.key?(id) || !timer[:repeat]

          @timers[id] = timer.dup
          arm_timer(id)
        end
        @menus.each { |label, menu| restore_menu(menu, state[:menus][label]) }
        @context_handlers.replace(state[:handlers])
        nil
      end

      # A host with no plug-in UI: no menu items, context handlers, boxes,
      # answers, status texts, timers or errors.
      # @api private
      def reset!
        @timers.keys.each { |id| stop_timer(id) }
        @menus = {}
        @context_handlers = []
        clear!
      end

      # Forgets what was shown and answered (message boxes, answers not used
      # yet, status texts, errors), keeping what plug-ins added: menus,
      # context menu handlers, timers. The kit does it after every test.
      # @example
      #   UI.messagebox("Shelf saved")
      #   host_ui.clear!
      #   host_ui.messageboxes   # => []
      # @return [nil]
      def clear!
        @answers = []
        @boxes = []
        @status = {}
        @errors = []
        nil
      end

      # ----------------------------------------------------- the host's side

      # The Sketchup::Menu of a host menu name.
      # @api private
      def host_menu(name)
        label = MENU_ALIASES.fetch(name.to_s, name.to_s)
        raise ArgumentError, "The host has no menu #{name.inspect}" unless MENUS.include?(label)
        if label == "Developer" && !KavroSim::Host::PublishedApi.present_in_host?("21.1")
          raise ArgumentError, "The host has no menu \"Developer\" before 2021.1"
        end

        @menus[label] ||= Sketchup::Menu.send(:new, label)
      end

      # @api private
      def next_item_id
        @next_item += 1
      end

      # @api private
      def add_context_handler(block)
        @context_handlers << block
        @context_handlers.size
      end

      # A box as the user answers it (see answer_messagebox).
      # @api private
      def show_messagebox(text, type)
        name, buttons = box_type(type)
        @boxes << [text, type]
        return buttons.first if buttons.size == 1

        shown = "#{text.inspect} (#{name}: #{buttons.map { |b| ANSWERS[b] }.join(', ')})"
        index = @answers.index { |_, to| to && (to.is_a?(Regexp) ? to.match?(text) : to == text) } ||
                @answers.index { |_, to| to.nil? }
        raise UnansweredMessageBox, "A message box opened that the test did not answer: #{shown}" unless index

        answer, = @answers.delete_at(index)
        raise ImpossibleAnswer, "The message box #{shown} has no button for the answer #{ANSWERS[answer]}" unless
          buttons.include?(answer)

        answer
      end

      # @api private
      def set_status(pane, text)
        @status[pane] = text
      end

      # A timer of the host: the block runs after seconds (again and again
      # with repeat) while the message loop runs.
      # @api private
      def start_timer(seconds, repeat, block)
        id = (@next_timer += 1)
        shown = seconds == seconds.to_i ? seconds.to_i : seconds
        @timers[id] = { seconds: seconds, repeat: repeat, block: block,
                        source: "the block of UI.start_timer(#{shown}, #{repeat})" }
        arm_timer(id)
        id
      end

      # @api private
      def stop_timer(id)
        return unless @timers.delete(id)

        KavroSim.kill_timer(@timer_window, id) if @timer_window && KavroSim.window?(@timer_window)
      end

      # Runs a plug-in's code as the host does: an exception goes to the
      # console, to errors and to the error listener; answers the block's
      # value, nil when it raised. what: the callback, in words.
      # @api private
      def run_block(what)
        yield
      rescue Exception => e # rubocop:disable Lint/RescueException
        raise if e.is_a?(NoMemoryError) || e.is_a?(SystemExit) || e.is_a?(Interrupt)

        @errors << e
        $stdout.puts("Error in #{what}: #{e.message}")
        $stdout.puts(e.backtrace.first) if e.backtrace&.first
        @error_listener&.call(e, what)
        nil
      end

      # A plug-in's object (a tool, an observer) in a callback's description.
      # @api private
      def describe(object)
        text = object.is_a?(Module) ? object.name || object.inspect : "#<#{object.class}>"
        text.length > 80 ? "#{text[0, 77]}..." : text
      end

      # The view's messages that reach the host: the active tool hears them.
      # @api private
      def viewport_message(msg, wparam, lparam)
        model = Sketchup.active_model
        tool = model && model.tools.send(:active)
        return unless tool

        event = TOOL_EVENTS[msg]
        return unless event && tool.respond_to?(event[0])

        view = model.active_view
        args = event[1].call(wparam, lparam, view)
        shown = args.map { |arg| arg.equal?(view) ? "view" : arg.inspect }.join(", ")
        run_block("#{event[0]}(#{shown}) of the tool #{describe(tool)}") { tool.public_send(event[0], *args) }
      end

      # Window messages to tool callbacks, with their arguments.
      # @api private
      POINTER = lambda do |wparam, lparam, view|
        x = lparam & 0xFFFF
        y = (lparam >> 16) & 0xFFFF
        x -= 0x10000 if x >= 0x8000
        y -= 0x10000 if y >= 0x8000
        [wparam & 0xFFFF, x, y, view]
      end
      # @api private
      KEY = ->(wparam, lparam, view) { [wparam, (lparam & 0xFFFF).positive? ? 1 : 0, (lparam >> 16) & 0xFFFF, view] }
      # @api private
      TOOL_EVENTS = {
        0x0200 => [:onMouseMove, POINTER], 0x0201 => [:onLButtonDown, POINTER],
        0x0202 => [:onLButtonUp, POINTER], 0x0203 => [:onLButtonDoubleClick, POINTER],
        0x0204 => [:onRButtonDown, POINTER], 0x0205 => [:onRButtonUp, POINTER],
        0x0207 => [:onMButtonDown, POINTER], 0x0208 => [:onMButtonUp, POINTER],
        0x0100 => [:onKeyDown, KEY], 0x0101 => [:onKeyUp, KEY]
      }.freeze

      # The view window the host listens to (the desktop builder sets it).
      # @api private
      def watch_viewport(window)
        return unless KavroSim.respond_to?(:on_host_message) && window

        KavroSim.on_host_message(window) { |msg, wparam, lparam| viewport_message(msg, wparam, lparam) }
      end

      private

      def box_type(type)
        return ["MB_MULTILINE", [IDOK]] if (type & MB_MULTILINE).positive?

        BOX_TYPES.fetch(type & 0x0F) do
          raise ArgumentError, "A message box's type is one of MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, " \
                               "MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL or MB_MULTILINE, not #{type}"
        end
      end

      def arm_timer(id)
        window = timer_window
        KavroSim.set_timer(window, id, [(@timers[id][:seconds] * 1000).round, 1].max) if window
      end

      def menu_state(menu)
        menu.send(:entries).map { |entry| [entry, entry.validation, entry.submenu && menu_state(entry.submenu)] }
      end

      def restore_menu(menu, state)
        menu.send(:entries).replace((state || []).map do |entry, validation, submenu|
          entry.validation = validation
          restore_menu(entry.submenu, submenu) if submenu
          entry
        end)
      end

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
        run_block(timer[:source]) { timer[:block].call }
      end

      def context_menu
        menu = Sketchup::Menu.send(:new, "Context")
        @context_handlers.each do |handler|
          file, line = handler.source_location
          run_block("a context menu handler (#{file}:#{line})") { handler.call(menu) }
        end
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

      def choose(menu, path, what)
        item = find_entry(menu, path)
        state = item.state
        if (state & (GRAYED | DISABLED)).positive?
          raise ArgumentError, "The menu item #{path.last.inspect} is grayed out or disabled"
        end

        run_block(what) { item.block.call }
      end
    end
  end
end
