# The functions of the KavroSim driver extension (build/kavro_sim.so), the
# C++ side of the simulator. Documentation only: this file is never loaded
# next to the driver. The Ruby side (desktop builders, the host substitute's
# settings, input and the test kit) is documented from its own sources.

# Steers the Win32 the extension runs against, from Ruby: builds a simulated
# host desktop ({KavroSim::Desktop}), creates windows of any class, process
# and thread, sends and posts messages, runs the message loop for a span of
# time (virtual on the Win32 substitute, real under Wine), plays the user's
# input ({KavroSim::Input}) and reads what reached the host's windows.
# Handles are Integers, +nil+ for none. A plug-in's tests use it through
# {KavroSim::TestKit}.
#
# Functions that only the substitute can offer (simulated processes, monitor
# layouts, MIDI devices, system settings) raise NotImplementedError on real
# Win32; {capability?} tells which a backend has.
#
# In the examples, +main_window+, +viewport+ and +scene_tabs+ are the test
# kit's readings of the desktop.
#
# @example
#   require "kavro_sim"
#   desktop = KavroSim::Desktop.build(:docking_pane)
#   require "kavrolib"
#   KavroSim.click(desktop.viewport, 10, 20)
#   KavroSim.messages(desktop.viewport).map(&:first)   # => [512, 513, 514]
module KavroSim
  # @!group Windows

  # Creates a window of any class (a class the driver has not seen is
  # registered, and every window's messages are logged, see {messages}).
  # @example
  #   tool = KavroSim.create_window("AcmeTool", "Acme", style: KavroSim::WS_POPUP | KavroSim::WS_VISIBLE,
  #                                 owner: main_window, x: 40, y: 40, width: 200, height: 120)
  # @param class_name [String]
  # @param text [String] the caption
  # @param options [Hash] the window's keywords:
  #   +style:+ and +ex_style:+ (0); +parent:+ (a child window's) or +owner:+ (a top-level window's);
  #   +x:+, +y:+, +width:+, +height:+ in the parent's client coordinates (0); +id:+ a child's control id;
  #   +process:+ and +thread:+ a simulated process and thread (substitute only)
  # @return [Integer] the handle
  # @raise [ArgumentError] when the window cannot be made
  def self.create_window(class_name, text = "", **options); end

  # Destroys a window (and its children), as its own thread would.
  # @example
  #   KavroSim.destroy_window(KavroSim.create_window("AcmeGone"))   # => true
  # @return [Boolean]
  def self.destroy_window(window); end

  # ShowWindow with a command (SW_HIDE 0, SW_SHOWNORMAL 1, SW_SHOWNA 8, ...).
  # @example
  #   KavroSim.show_window(KavroSim::TestKit.desktop.status_bar, 0)
  # @return [Boolean] what ShowWindow answered (whether it was visible before)
  def self.show_window(window, command); end

  # Moves and sizes a window as its own code would (MoveWindow).
  # @example
  #   KavroSim.move_window(main_window, 50, 40, 1200, 800)   # => true
  # @param x [Integer] in the parent's client coordinates (the screen's for a top-level window)
  # @return [Boolean]
  def self.move_window(window, x, y, width, height); end

  # Whether a handle names a window.
  # @example
  #   KavroSim.window?(main_window)   # => true
  #   KavroSim.window?(0)             # => false
  # @return [Boolean]
  def self.window?(window); end

  # A window's class name.
  # @example
  #   KavroSim.class_name(viewport)   # => "AfxFrameOrView140u"
  # @return [String, nil] nil for no window
  def self.class_name(window); end

  # A window's text, read without a message (the window's log does not grow).
  # @example
  #   KavroSim.text(main_window)   # => "Untitled - SketchUp Pro 2022"
  # @return [String, nil] nil for no window
  def self.text(window); end

  # A window's style (GWL_STYLE).
  # @example
  #   KavroSim.style(main_window) & KavroSim::WS_CAPTION   # => 12582912
  # @return [Integer, nil] nil for no window
  def self.style(window); end

  # A window's extended style (GWL_EXSTYLE).
  # @example
  #   KavroSim.ex_style(viewport) & KavroSim::WS_EX_CLIENTEDGE   # => 512
  # @return [Integer, nil] nil for no window
  def self.ex_style(window); end

  # Sets a window's style as its own code would, with the messages that sends.
  # @example
  #   old = KavroSim.set_style(main_window, KavroSim.style(main_window) & ~KavroSim::WS_CAPTION)
  #   KavroSim.set_style(main_window, old)
  # @return [Integer, nil] the old style; nil for no window
  def self.set_style(window, style); end

  # Sets a window's extended style as its own code would.
  # @example
  #   KavroSim.set_ex_style(viewport, 0)
  # @return [Integer, nil] the old extended style; nil for no window
  def self.set_ex_style(window, ex_style); end

  # A window's parent (nil for a top-level window).
  # @example
  #   KavroSim.parent(viewport) == main_window   # => true
  # @return [Integer, nil]
  def self.parent(window); end

  # A top-level window's owner.
  # @example
  #   KavroSim.owner(main_window)   # => nil
  # @return [Integer, nil]
  def self.owner(window); end

  # A window's direct children, top of the Z order first.
  # @example
  #   KavroSim.children(main_window).include?(viewport)   # => true
  # @return [Array<Integer>] empty for no window
  def self.children(window); end

  # A window's rectangle in screen coordinates.
  # @example
  #   left, top, right, bottom = KavroSim.rect(main_window)
  # @return [Array(Integer, Integer, Integer, Integer), nil] nil for no window
  def self.rect(window); end

  # A window's client rectangle ([0, 0, width, height]).
  # @example
  #   _, _, width, height = KavroSim.client_rect(viewport)
  # @return [Array(Integer, Integer, Integer, Integer), nil] nil for no window
  def self.client_rect(window); end

  # Whether a window and its parents are visible.
  # @example
  #   KavroSim.visible?(viewport)   # => true
  # @return [Boolean]
  def self.visible?(window); end

  # A point of a window's client area on the screen.
  # @example
  #   x, y = KavroSim.client_to_screen(viewport, 0, 0)
  # @return [Array(Integer, Integer), nil] nil for no window
  def self.client_to_screen(window, x, y); end

  # A point of the screen in a window's client coordinates.
  # @example
  #   KavroSim.screen_to_client(viewport, *KavroSim.client_to_screen(viewport, 5, 6))   # => [5, 6]
  # @return [Array(Integer, Integer), nil] nil for no window
  def self.screen_to_client(window, x, y); end

  # The thread and process a window belongs to.
  # @example
  #   _, pid = KavroSim.thread_process(main_window)
  #   pid == KavroSim.process_id   # => true
  # @return [Array(Integer, Integer), nil] [thread id, process id]; nil for no window
  def self.thread_process(window); end

  # The desktop window.
  # @example
  #   KavroSim.desktop_window.is_a?(Integer)   # => true
  # @return [Integer]
  def self.desktop_window; end

  # @!group Messages and the loop

  # Sends a message and answers its result; a String lParam is passed as
  # the address of its UTF-16 copy.
  # @example
  #   KavroSim.send_message(main_window, KavroSim::WM_SETTEXT, 0, "Patio - SketchUp")
  # @return [Integer]
  def self.send_message(window, message, wparam = 0, lparam = 0); end

  # Posts a message to a window's queue (delivered by {pump}).
  # @example
  #   KavroSim.post_message(main_window, KavroSim::WM_COMMAND, 102, 0)   # => true
  #   KavroSim.pump
  # @return [Boolean]
  def self.post_message(window, message, wparam = 0, lparam = 0); end

  # Runs the message loop for ms milliseconds (on the substitute's virtual
  # clock, at once; on real Win32, in real time).
  # @example
  #   KavroSim.pump(20)   # timers of 10 ms have fired
  # @return [Integer] the messages dispatched
  def self.pump(ms = 0); end

  # Milliseconds since the system started (the virtual clock on the substitute).
  # @example
  #   before = KavroSim.tick_count
  #   KavroSim.pump(50)
  #   KavroSim.tick_count - before >= 50   # => true
  # @return [Integer]
  def self.tick_count; end

  # Starts a window timer (WM_TIMER to the window every ms milliseconds).
  # @example
  #   KavroSim.set_timer(main_window, 77, 10)   # => 77
  #   KavroSim.kill_timer(main_window, 77)      # => true
  # @return [Integer, nil] the timer id; nil when none was made
  def self.set_timer(window, id, ms); end

  # Stops a window timer.
  # @example
  #   KavroSim.kill_timer(main_window, 78)   # => false
  # @return [Boolean]
  def self.kill_timer(window, id); end

  # The messages that reached a window's own procedure (what a subclass
  # swallowed never arrives), oldest first. A log keeps its newest
  # {message_log_limit} entries and outlives its window.
  # @example
  #   KavroSim.clear_messages(main_window)
  #   KavroSim.send_message(main_window, KavroSim::WM_USER, 1, 2)
  #   KavroSim.messages(main_window)   # => [[1024, 1, 2]]
  # @return [Array<Array(Integer, Integer, Integer)>] [message, wparam, lparam]
  def self.messages(window); end

  # Forgets a window's messages.
  # @example
  #   KavroSim.clear_messages(viewport)
  # @return [nil]
  def self.clear_messages(window); end

  # How many older entries a window's log let go since it was cleared.
  # @example
  #   KavroSim.messages_dropped(main_window)   # => 0
  # @return [Integer]
  def self.messages_dropped(window); end

  # Forgets every window's messages (destroyed windows' too) and the key log.
  # @example
  #   KavroSim.clear_all_messages
  # @return [nil]
  def self.clear_all_messages; end

  # The keyboard messages (WM_KEYDOWN to WM_UNICHAR) that reached any
  # window's own procedure, in arrival order: what the host received
  # whichever of its windows had the focus.
  # @example
  #   KavroSim.clear_key_messages
  #   KavroSim.press_key("a")
  #   KavroSim.key_messages.map { |_, message, code, _| [message, code] }   # => [[256, 65], [258, 97], [257, 65]]
  # @return [Array<Array(Integer, Integer, Integer, Integer)>] [window, message, wparam, lparam]
  def self.key_messages; end

  # How many older entries the key log let go since it was cleared.
  # @example
  #   KavroSim.key_messages_dropped   # => 0
  # @return [Integer]
  def self.key_messages_dropped; end

  # Forgets the key log.
  # @example
  #   KavroSim.clear_key_messages
  # @return [nil]
  def self.clear_key_messages; end

  # How many entries each log keeps (100000 unless set).
  # @example
  #   KavroSim.message_log_limit   # => 100000
  # @return [Integer]
  def self.message_log_limit; end

  # Sets how many entries each log keeps, from 1 to 2**32.
  # @example
  #   KavroSim.message_log_limit = 1000
  #   KavroSim.message_log_limit = 100_000
  # @return [Integer]
  def self.message_log_limit=(limit); end

  # @!group Processes and threads

  # Whether the backend offers a capability: :virtual_clock (also
  # :substitute), :simulated_processes, :system_settings,
  # :input_method_contexts, :monitor_layout.
  # @example
  #   skip "needs the substitute" unless KavroSim.capability?(:virtual_clock)
  # @return [Boolean]
  # @raise [ArgumentError] for an unknown capability
  def self.capability?(name); end

  # A process standing for another program, with its executable's path.
  # @example (substitute only)
  #   other = KavroSim.create_process("C:/Program Files/Other/Other.exe")
  #   KavroSim.create_window("OtherFrame", "Other", process: other)
  # @return [Integer] its process id
  def self.create_process(exe_path); end

  # A further thread of a simulated process.
  # @example (substitute only)
  #   worker = KavroSim.create_thread(KavroSim.create_process("C:/Other.exe"))
  # @return [Integer] its thread id
  def self.create_thread(process_id); end

  # The first thread of a simulated process.
  # @example (substitute only)
  #   KavroSim.primary_thread(KavroSim.create_process("C:/Other.exe")).is_a?(Integer)   # => true
  # @return [Integer, nil] nil for an unknown process, and always on real Win32
  def self.primary_thread(process_id); end

  # From now on OpenProcess refuses these access rights for the process,
  # as for a process of another user (0: none refused).
  # @example (substitute only)
  #   KavroSim.deny_process_access(KavroSim.create_process("C:/Other.exe"), 0x0410)
  # @return [nil]
  def self.deny_process_access(process_id, rights); end

  # This process's id.
  # @example
  #   KavroSim.process_id == Process.pid   # => true
  # @return [Integer]
  def self.process_id; end

  # The calling thread's id (the host's user-interface thread).
  # @example
  #   KavroSim.thread_process(main_window).first == KavroSim.thread_id   # => true
  # @return [Integer]
  def self.thread_id; end

  # @!group Menus

  # A window's menu bar.
  # @example
  #   KavroSim.menu(main_window) == KavroSim::TestKit.desktop.menu_bar   # => true
  # @return [Integer, nil]
  def self.menu(window); end

  # Attaches a menu bar to a window (nil detaches it), as its own code would.
  # @example
  #   bar = KavroSim.menu(main_window)
  #   KavroSim.set_menu(main_window, nil)
  #   KavroSim.set_menu(main_window, bar)
  # @return [Boolean]
  def self.set_menu(window, menu); end

  # A menu bar from entries: each a title alone (two items, "<title> Item 1"
  # and "<title> Item 2", commands (n + 1) * 100 + 1 and + 2 for the n-th),
  # or [title, items]. An item is [text, command], [nil] (a separator) or
  # [text, items] (a submenu), with MF_ state flags as a third element; a
  # text may carry "&" and, after a TAB, the accelerator the menu shows.
  # @example
  #   bar = KavroSim.create_menu_bar([["&File", [["&Save\tCtrl+S", 102], [nil], ["E&xit", 103]]], "Edit"])
  # @return [Integer] the menu
  def self.create_menu_bar(entries); end

  # A popup menu from items, as {create_menu_bar} takes them.
  # @example
  #   popup = KavroSim.create_popup_menu([["Zoom", 501], ["Pan", 502, KavroSim::MF_GRAYED]])
  # @return [Integer] the menu
  def self.create_popup_menu(items); end

  # Destroys a menu.
  # @example
  #   KavroSim.destroy_menu(KavroSim.create_popup_menu([["Zoom", 501]]))   # => true
  # @return [Boolean]
  def self.destroy_menu(menu); end

  # @!group What a user does

  # Moves a window as the user drags its caption: the move loop starts,
  # the window hears WM_MOVING with the rectangle, and the loop ends.
  # @example
  #   KavroSim.drag_window(main_window, 30, 20)   # => true
  # @return [Boolean]
  def self.drag_window(window, dx, dy); end

  # Sizes a window as the user drags an edge (WMSZ_LEFT 1 ... WMSZ_BOTTOMRIGHT 8).
  # @example
  #   KavroSim.size_window(main_window, 8, 40, 30)   # => true
  # @return [Boolean]
  # @raise [ArgumentError] for an edge outside 1 to 8
  def self.size_window(window, edge, dx, dy); end

  # Makes a top-level window the active (foreground) one.
  # @example
  #   KavroSim.activate(main_window)   # => true
  # @return [Boolean]
  def self.activate(window); end

  # Inserts a scene tab.
  # @example
  #   KavroSim.insert_tab(scene_tabs, 0, "Front")   # => 0
  # @return [Integer] its index, -1 when it was not inserted
  def self.insert_tab(tabs, index, text); end

  # Deletes a scene tab.
  # @example
  #   KavroSim.insert_tab(scene_tabs, 0, "Front")
  #   KavroSim.delete_tab(scene_tabs, 0)   # => true
  # @return [Boolean]
  def self.delete_tab(tabs, index); end

  # Selects a tab by message (TCM_SETCURSEL).
  # @example
  #   KavroSim.insert_tab(scene_tabs, 0, "Front")
  #   KavroSim.select_tab(scene_tabs, 0)
  # @return [Integer] the tab selected before, -1 for none
  def self.select_tab(tabs, index); end

  # How many tabs there are.
  # @example
  #   KavroSim.tab_count(scene_tabs)   # => 0
  # @return [Integer]
  def self.tab_count(tabs); end

  # The selected tab.
  # @example
  #   KavroSim.selected_tab(scene_tabs)   # => -1
  # @return [Integer] -1 for none
  def self.selected_tab(tabs); end

  # A tab's text.
  # @example
  #   KavroSim.insert_tab(scene_tabs, 0, "Front")
  #   KavroSim.tab_text(scene_tabs, 0)   # => "Front"
  # @return [String, nil] nil for no such tab
  def self.tab_text(tabs, index); end

  # A tab's rectangle in the tab control's client coordinates.
  # @example
  #   KavroSim.insert_tab(scene_tabs, 0, "Front")
  #   left, top, right, bottom = KavroSim.tab_rect(scene_tabs, 0)
  # @return [Array(Integer, Integer, Integer, Integer), nil] nil for no such tab
  def self.tab_rect(tabs, index); end

  # @!group The keyboard

  # A key goes down (or up) as real input (SendInput), with the scan code
  # and extended flag of a standard keyboard.
  # @example
  #   KavroSim.send_key(KavroSim::VK_F5)
  #   KavroSim.send_key(KavroSim::VK_F5, true)
  # @return [Integer] the records inserted
  # @raise [ArgumentError] for a code outside 1 to 254
  def self.send_key(code, up = false); end

  # Types text as real input: each character by the keys that type it in
  # the layout in use (Shift or Ctrl held as needed), else as a Unicode
  # keystroke.
  # @example
  #   KavroSim.send_text("Hi")   # => 6 (Shift down, h down, h up, Shift up, i down, i up)
  # @return [Integer] the records inserted
  def self.send_text(text); end

  # Uses a keyboard layout: :us or :us_international.
  # @example
  #   KavroSim.set_keyboard_layout(:us)   # => true
  # @return [Boolean] whether the layout is in use
  # @raise [ArgumentError] for another name
  def self.set_keyboard_layout(name); end

  # Whether the layout in use has dead keys.
  # @example
  #   KavroSim.dead_keys?   # => false
  # @return [Boolean]
  def self.dead_keys?; end

  # The window handles a key itself, as the host does its accelerators: on
  # the key going down with exactly these modifiers held (1 Ctrl, 2 Alt,
  # 4 Shift) it sends WM_COMMAND(command) to its top-level window before
  # anything else sees the key; command 0 removes it.
  # @example
  #   KavroSim.host_shortcut(main_window, "S".ord, 102, 1)   # Ctrl+S saves
  #   KavroSim.host_shortcut(main_window, "S".ord, 0, 1)
  # @return [nil]
  def self.host_shortcut(window, code, command, modifiers); end

  # @!group Cursor, capture, caret and focus

  # The cursor's position on the screen.
  # @example
  #   x, y = KavroSim.cursor_pos
  # @return [Array(Integer, Integer)]
  def self.cursor_pos; end

  # Moves the cursor.
  # @example
  #   KavroSim.set_cursor_pos(300, 200)   # => true
  # @return [Boolean]
  def self.set_cursor_pos(x, y); end

  # The rectangle the cursor is kept in (the screen when free).
  # @example
  #   left, top, right, bottom = KavroSim.clip_rect
  # @return [Array(Integer, Integer, Integer, Integer)]
  def self.clip_rect; end

  # Keeps the cursor in a rectangle; nil frees it.
  # @example
  #   KavroSim.clip_cursor([0, 0, 400, 300])   # => true
  #   KavroSim.clip_cursor(nil)                # => true
  # @return [Boolean]
  def self.clip_cursor(rect); end

  # Whether the cursor is shown.
  # @example
  #   KavroSim.cursor_showing?   # => true
  # @return [Boolean]
  def self.cursor_showing?; end

  # ShowCursor: raises or lowers the display counter.
  # @example
  #   KavroSim.show_cursor(false)
  #   KavroSim.show_cursor(true)
  # @return [Integer] the display counter
  def self.show_cursor(flag); end

  # The window with the mouse capture.
  # @example
  #   KavroSim.capture   # => nil
  # @return [Integer, nil]
  def self.capture; end

  # Gives a window the mouse capture.
  # @example
  #   KavroSim.set_capture(viewport)
  #   KavroSim.release_capture   # => true
  # @return [Integer, nil] the window that had it
  def self.set_capture(window); end

  # Releases the mouse capture.
  # @example
  #   KavroSim.release_capture
  # @return [Boolean]
  def self.release_capture; end

  # Creates a caret in a window.
  # @example
  #   KavroSim.create_caret(viewport, 2, 16)   # => true
  #   KavroSim.destroy_caret
  # @return [Boolean]
  def self.create_caret(window, width, height); end

  # Moves the caret.
  # @example
  #   KavroSim.create_caret(viewport, 2, 16)
  #   KavroSim.set_caret_pos(10, 10)   # => true
  #   KavroSim.destroy_caret
  # @return [Boolean]
  def self.set_caret_pos(x, y); end

  # Destroys the caret.
  # @example
  #   KavroSim.destroy_caret
  # @return [Boolean]
  def self.destroy_caret; end

  # The window with the keyboard focus (of this thread).
  # @example
  #   KavroSim.activate(main_window)
  #   KavroSim.focus == main_window   # => true
  # @return [Integer, nil]
  def self.focus; end

  # Gives a window of this thread the keyboard focus.
  # @example
  #   KavroSim.set_focus(viewport)
  # @return [Integer, nil] the window that had it
  def self.set_focus(window); end

  # The foreground window.
  # @example
  #   KavroSim.activate(main_window)
  #   KavroSim.foreground == main_window   # => true
  # @return [Integer, nil]
  def self.foreground; end

  # Sets the conversion mode of the focused window's input-method context
  # (the +IME_CMODE_+ flags), as a user switching the input method would.
  # @example
  #   KavroSim.set_focus(viewport)
  #   KavroSim.set_conversion_mode(0)   # false where the window has no input-method context
  # @param mode [Integer] the +IME_CMODE_+ flags (unsigned 32-bit)
  # @return [Boolean] false without a focused window or an input-method context
  def self.set_conversion_mode(mode); end

  # @!group The system

  # The Windows version the system reports.
  # @example
  #   major, minor = KavroSim.windows_version
  # @return [Array(Integer, Integer)]
  def self.windows_version; end

  # Sets the Windows version the system reports.
  # @example (substitute only)
  #   KavroSim.set_windows_version(6, 1)
  # @return [nil]
  # @raise [NotImplementedError] on real Win32
  def self.set_windows_version(major, minor); end

  # Sets the network adapters the system reports: [[description, [bytes]], ...].
  # @example (substitute only)
  #   KavroSim.set_adapters([["Ethernet", [0, 0x1b, 0x21, 1, 2, 3]]])   # => true
  #   KavroSim.use_machine_adapters
  # @return [Boolean]
  # @raise [NotImplementedError] on real Win32
  def self.set_adapters(adapters); end

  # The system reports the machine's own adapters again.
  # @example
  #   KavroSim.use_machine_adapters
  # @return [nil]
  def self.use_machine_adapters; end

  # The id the next thread timer gets, when it is free.
  # @example (substitute only)
  #   KavroSim.set_next_timer_id(4000)   # => true
  # @return [Boolean]
  # @raise [NotImplementedError] on real Win32
  def self.set_next_timer_id(id); end

  # @!group Screen and pixels

  # Lays the monitors out, primary first (at the origin); work defaults to the area.
  # @example (substitute only)
  #   KavroSim.set_monitors([{ area: [0, 0, 1920, 1080] }, { area: [1920, 0, 3840, 1080] }])
  #   KavroSim.set_monitors([{ area: [0, 0, 1920, 1080] }])
  # @return [nil]
  # @raise [NotImplementedError] on real Win32
  # @raise [ArgumentError] for a layout that cannot be
  def self.set_monitors(layout); end

  # The monitors, in the system's order.
  # @example
  #   KavroSim.monitors.find { |m| m[:primary] }[:area]   # the primary monitor's rectangle
  # @return [Array<Hash>] each with +handle:+, +area:+ and +work:+ ([l, t, r, b]) and +primary:+
  def self.monitors; end

  # The colour (0x00BBGGRR) a window's client area shows at a point.
  # @example
  #   KavroSim.paint(viewport, [0, 0, 4, 4], 0x0000FF)
  #   KavroSim.pixel(viewport, 1, 1)
  # @return [Integer, nil] nil outside the client area
  def self.pixel(window, x, y); end

  # The same in whole-window coordinates.
  # @example
  #   KavroSim.window_pixel(viewport, 1, 1)
  # @return [Integer, nil]
  def self.window_pixel(window, x, y); end

  # @!group Images

  # Starts GDI+, as the host does at launch (once).
  # @example
  #   KavroSim.start_gdiplus   # => true
  # @return [true]
  def self.start_gdiplus; end

  # Shuts GDI+ down.
  # @example (substitute only)
  #   KavroSim.stop_gdiplus
  #   KavroSim.start_gdiplus
  # @return [Boolean] false when it was not started
  def self.stop_gdiplus; end

  # Fills a rectangle of a window (window coordinates) with a colour 0x00BBGGRR.
  # @example
  #   KavroSim.paint(viewport, [0, 0, 100, 50], 0x00FF00)
  # @return [Boolean]
  def self.paint(window, rect, color); end

  # Covers a window with size × size blocks of changing colours ({block_color}).
  # @example
  #   KavroSim.paint_blocks(viewport, 16)
  # @return [Boolean]
  def self.paint_blocks(window, size); end

  # The colour {paint_blocks} gives a pixel.
  # @example
  #   KavroSim.block_color(0, 0, 16).is_a?(Integer)   # => true
  # @return [Integer]
  def self.block_color(x, y, size); end

  # Reads a JPEG file back.
  # @example
  #   width, height, rgb = KavroSim.decode_jpeg("view.jpg") || [0, 0, ""]
  # @return [Array(Integer, Integer, String), nil] [width, height, "RGBRGB..."]; nil when unreadable
  def self.decode_jpeg(path); end

  # The GDI objects this process holds (GetGuiResources), to see that a
  # function leaves none behind.
  # @example
  #   KavroSim.gdi_objects.is_a?(Integer)   # => true
  # @return [Integer] 0 where the system does not count them (as under Wine)
  def self.gdi_objects; end

  # @!group The host's own behaviour

  # The host frame answers WM_COMMAND +command+ (the dialogs toggle of
  # hosts before 16) by putting its shown tool dialogs away, or bringing
  # back the ones it put away.
  # @example
  #   KavroSim.host_dialogs_toggle(main_window, 21_926, KavroSim::TestKit.desktop.tool_dialogs)
  # @return [nil]
  # @raise [ArgumentError] when the frame is no window
  def self.host_dialogs_toggle(frame, command, dialogs); end

  # Whether the host thinks its tool dialogs are put away.
  # @example
  #   KavroSim.host_dialogs_hidden?(main_window)   # => false
  # @return [Boolean]
  def self.host_dialogs_hidden?(frame); end

  # The host's code destroys the dialog when it is cancelled (as closing it does).
  # @example
  #   KavroSim.host_dialog(KavroSim::TestKit.desktop.dialogs.first)
  # @return [nil]
  # @raise [ArgumentError] when the dialog is no window
  def self.host_dialog(dialog); end

  # Hands every message that reaches a window's own procedure (what the
  # extension let through) to a block, after recording it: the simulated host
  # runs its tools and timers so (KavroSim::HostUI). Without a block, the
  # window's block is taken away. A block's exception is written to the
  # standard error and dropped, as the host would print it to its console.
  # @example
  #   heard = []
  #   KavroSim.on_host_message(main_window) { |message, _wparam, _lparam| heard << message }
  #   KavroSim.send_message(main_window, KavroSim::WM_SETTEXT, 0, "Patio - SketchUp")
  #   heard.include?(KavroSim::WM_SETTEXT)   # => true
  #   KavroSim.on_host_message(main_window)
  # @yieldparam message [Integer]
  # @yieldparam wparam [Integer]
  # @yieldparam lparam [Integer]
  # @return [nil]
  def self.on_host_message(window); end

  # @!group Message boxes

  # The message boxes other threads of this process have open.
  # @example
  #   KavroSim.message_boxes   # => []
  # @return [Array<Array(Integer, String, String)>] [box, caption, text]
  def self.message_boxes; end

  # The ids of a box's buttons (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, ...).
  # @example
  #   KAVRO::Sketchup.threaded_messagebox("Acme", "Save?", 4) { |answer| answer }
  #   box, = KavroSim.wait_for_message_box
  #   KavroSim.message_box_buttons(box)   # => [6, 7]
  #   KavroSim.answer_message_box(box, 7)
  # @return [Array<Integer>]
  def self.message_box_buttons(box); end

  # The user presses a box's button.
  # @example
  #   KAVRO::Sketchup.threaded_messagebox("Acme", "Done", 0) { |answer| answer }
  #   box, = KavroSim.wait_for_message_box
  #   KavroSim.answer_message_box(box, 1)   # => true
  # @return [Boolean] false when the box is gone
  def self.answer_message_box(box, button); end

  # @!group User messages between hosts

  # Sends a user message record by hand: message 0x5000 + id to the target
  # with wParam the sender and lParam the address of a copy of the bytes,
  # as the sender's thread; guard: the bytes end where an unreadable page
  # begins; address: that address is sent instead.
  # @example
  #   KavroSim.send_user_record(main_window, 7, "\x00".b)
  # @return [Integer] what the target answered
  def self.send_user_record(target, id, bytes, sender: nil, address: nil, guard: false); end

  # From now on the window records the user message records it is sent;
  # with echo it sends each straight back to the sender.
  # @example
  #   sink = KavroSim.create_window("AcmeSink")
  #   KavroSim.watch_user_messages(sink)
  # @return [nil]
  def self.watch_user_messages(window, echo = false); end

  # The records a watched window received.
  # @example
  #   sink = KavroSim.create_window("AcmeSink2")
  #   KavroSim.watch_user_messages(sink)
  #   KavroSim.user_messages(sink)   # => []
  # @return [Array<Array(Integer, Integer, String)>] [id, sender, bytes]
  def self.user_messages(window); end

  # Forgets what a watched window received.
  # @example
  #   sink = KavroSim.create_window("AcmeSink3")
  #   KavroSim.watch_user_messages(sink)
  #   KavroSim.clear_user_messages(sink)
  # @return [nil]
  def self.clear_user_messages(window); end

  # @!group Registry

  # Stores a value (name nil: the key's default value; bytes nil: no data).
  # @example
  #   KavroSim.registry_write("HKEY_CURRENT_USER/Software/Acme", "size", KavroSim::REG_DWORD, [42].pack("V"))
  # @param type [Integer] a REG_ type (KavroSim::REG_SZ, REG_DWORD, ...)
  # @param bytes [String, nil] binary
  # @return [nil]
  # @raise [RuntimeError] with the Win32 error code when it fails
  def self.registry_write(path, name, type, bytes); end

  # Creates a key and its missing levels.
  # @example
  #   KavroSim.registry_create_key("HKEY_CURRENT_USER/Software/Acme/Window")
  # @return [nil]
  def self.registry_create_key(path); end

  # A value's type and bytes.
  # @example
  #   KavroSim.registry_read("HKEY_CURRENT_USER/Software/Acme", "none")   # => nil
  # @return [Array(Integer, String), nil] nil when there is none
  def self.registry_read(path, name); end

  # A key's subkeys, in enumeration order.
  # @example
  #   KavroSim.registry_keys("HKEY_CURRENT_USER/Software/Nobody")   # => nil
  # @return [Array<String>, nil] nil when there is no key
  def self.registry_keys(path); end

  # A key's values, in enumeration order (the default value's name is "").
  # @example
  #   KavroSim.registry_create_key("HKEY_CURRENT_USER/Software/Acme")
  #   KavroSim.registry_values("HKEY_CURRENT_USER/Software/Acme")
  # @return [Array<Array(String, Integer, String)>, nil] [name, type, bytes]; nil when there is no key
  def self.registry_values(path); end

  # Deletes a key with everything below it.
  # @example
  #   KavroSim.registry_create_key("HKEY_CURRENT_USER/Software/Acme")
  #   KavroSim.registry_delete_tree("HKEY_CURRENT_USER/Software/Acme")   # => true
  # @return [Boolean] false when there is no such key
  def self.registry_delete_tree(path); end

  # How many registry key handles are open.
  # @example (substitute only)
  #   KavroSim.registry_open_keys.is_a?(Integer)   # => true
  # @return [Integer]
  # @raise [NotImplementedError] on real Win32, which keeps no such count
  def self.registry_open_keys; end

  # @!group MIDI devices (substitute only)

  # Sets the MIDI output devices: a count of default ones (stereo volume,
  # opening), or one Hash each, with +volume:+ (:stereo, :mono or :none) and
  # +open:+ (:ok, :busy or :fails).
  # @example (substitute only)
  #   KavroSim.midi_devices = [{ volume: :stereo, open: :ok }]
  # @return [Array, Integer]
  # @raise [NotImplementedError] on real Win32
  def self.midi_devices=(devices); end

  # The short messages a device received, oldest first.
  # @example (substitute only)
  #   KavroSim.midi_devices = 1
  #   KavroSim.midi_log(0)   # => []
  # @return [Array<Integer>]
  def self.midi_log(device); end

  # Forgets what a device received.
  # @example (substitute only)
  #   KavroSim.midi_devices = 1
  #   KavroSim.clear_midi_log(0)
  # @return [nil]
  def self.clear_midi_log(device); end

  # A device's state.
  # @example (substitute only)
  #   KavroSim.midi_devices = 1
  #   KavroSim.midi_device(0)[:open]   # => false
  # @return [Hash, nil] +open:+ (Boolean), +volume:+ and +resets:+ (Integers); nil for no such device
  def self.midi_device(device); end

  # @!endgroup
end
