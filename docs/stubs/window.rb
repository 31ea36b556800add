module KAVRO
  # Win32 windows of any process: state, showing and closing, relations,
  # names and processes, position and size, window values and messages,
  # appearance, finding windows and the input method.
  #
  # A window argument is a window handle (an Integer) or +nil+ (no window);
  # a handle that names no window raises TypeError "Given handle does not
  # reference a valid window!". Windows given back are Integers, +nil+ for
  # none; lists of windows follow the system's order. Integer arguments
  # marked 32-bit take a Float truncated, raise RangeError beyond 32 bits and
  # TypeError for a value that is not numeric.
  #
  # @example
  #   main = KAVRO::Sketchup.get_main_window
  #   KAVRO::Window.set_caption(main, "Patio - SketchUp")
  #   KAVRO::Window.get_caption(main)          # => "Patio - SketchUp"
  #   left, top, right, bottom = KAVRO::Window.get_rect(main)
  #   KAVRO::Window.is_valid?(main)            # => true
  module Window
    # @!group State

    # Whether a handle names a window.
    # @param handle [Integer] a 64-bit handle value
    # @return [Boolean]
    # @raise [TypeError] for +nil+ or a value that is not an Integer (Ruby's own)
    def self.is_valid?(handle); end

    # Whether the window is the calling thread's active window.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_active?(window); end

    # Whether the window is visible (it and its parents have the visible style).
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_visible?(window); end

    # Whether the window is a Unicode window.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_unicode?(window); end

    # Whether the window is maximized.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_maximized?(window); end

    # Whether the window is minimized.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_minimized?(window); end

    # Whether the window is neither maximized nor minimized.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_restored?(window); end

    # Whether a window is a child or descendant of another.
    # @param window [Integer, nil] a window
    # @param parent [Integer, nil] the possible parent or ancestor
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_child?(window, parent); end

    # Whether the window takes mouse and keyboard input.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_input_enabled(window); end

    # Whether the window has a sizing border.
    # @param window [Integer, nil] a window
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.is_resizeable(window); end

    # The calling thread's active window.
    # @return [Integer, nil]
    def self.get_active(); end

    # Activates a window of the calling thread.
    # @param window [Integer, nil] a window
    # @return [Integer, nil] the window that was active
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_active(window); end

    # The foreground window.
    # @return [Integer, nil]
    def self.get_foreground_window(); end

    # The window with the keyboard focus (of the calling thread).
    # @return [Integer, nil]
    def self.get_keyboard_focus(); end

    # Gives a window the keyboard focus.
    # @param window [Integer, nil] a window
    # @return [Integer, nil] the window that had it
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_keyboard_focus(window); end

    # The window that captured the mouse.
    # @return [Integer, nil]
    def self.get_capture_window(); end

    # The window under the caret of the calling thread (the caret's position
    # taken from its window's client area to the screen).
    # @return [Integer, nil] +nil+ when the thread has no caret
    def self.get_caret_window(); end

    # @!endgroup
    # @!group Showing and closing

    # Brings a window to the top of the Z order.
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.bring_to_top(window); end

    # Shows or hides a window.
    # @param window [Integer, nil] a window
    # @param command [Integer] signed 32-bit, an +SW_+ show command
    # @return [Integer] non-zero when it was visible before
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.show(window, command); end

    # Maximizes a window. Not in the reduced variant (kavrolib27_win64).
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ for a window, +false+ for +nil+ (no window)
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.maximize(window); end

    # Minimizes a window. Not in the reduced variant (kavrolib27_win64).
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ for a window, +false+ for +nil+ (no window)
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.minimize(window); end

    # Restores a window. Not in the reduced variant (kavrolib27_win64).
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ for a window, +false+ for +nil+ (no window)
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.restore(window); end

    # Enables or disables mouse and keyboard input to a window.
    # @param window [Integer, nil] a window
    # @param state [Boolean] enabled unless +nil+ or +false+
    # @return [Boolean] +true+ when the window was disabled before
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.enable_input(window, state); end

    # Stops drawing in a window (+nil+ draws again).
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.lock_update(window); end

    # Asks a window to close, as its close button does.
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ when the request was taken; +false+ for +nil+ (no window)
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.close(window); end

    # Lays a window out again, as after a size change, and redraws it.
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ when the size message was handled
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.refresh(window); end

    # Redraws a window's menu bar.
    # @param window [Integer, nil] a window
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.draw_menu_bar(window); end

    # @!endgroup
    # @!group Relations, names and processes

    # A window's parent (or owner).
    # @param window [Integer, nil] a window
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_parent(window); end

    # Gives a window a new parent.
    # @param window [Integer, nil] a window
    # @param parent [Integer, nil] the new parent; +nil+ for none
    # @return [Integer, nil] the previous parent
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_parent(window, parent); end

    # A window's ancestor.
    # @param window [Integer, nil] a window
    # @param flags [Integer] unsigned 32-bit, 1 parent, 2 root, 3 root owner
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_ancestor(window, flags); end

    # A window related to another (next, previous, owner, first child, ...).
    # @param window [Integer, nil] a window
    # @param command [Integer] unsigned 32-bit, a +GW_+ relation
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_related(window, command); end

    # A window's class name.
    # @param window [Integer, nil] a window
    # @return [String]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_class_name(window); end

    # A window's text.
    # @param window [Integer, nil] a window
    # @return [String]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_caption(window); end

    # Sets a window's text.
    # @param window [Integer, nil] a window
    # @param text [String]
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    # @raise [TypeError] when the text is not a String (Ruby's own)
    def self.set_caption(window, text); end

    # The id of the thread that made a window.
    # @param window [Integer, nil] a window
    # @return [Integer]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_thread_id(window); end

    # The id of the process that made a window.
    # @param window [Integer, nil] a window
    # @return [Integer]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_process_id(window); end

    # The module (instance) handle a window was made with.
    # @param window [Integer, nil] a window
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_module_handle(window); end

    # The file name of the executable of a window's process.
    # @param window [Integer, nil] a window
    # @return [String, nil] +nil+ when the process cannot be opened
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_executable_name(window); end

    # The full path of the executable of a window's process.
    # @param window [Integer, nil] a window
    # @return [String, nil] with "/" as separator; +nil+ when the process cannot be opened
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_executable_path(window); end

    # A window's menu bar.
    # @param window [Integer, nil] a window
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_menu(window); end

    # Sets a window's menu bar.
    # @param window [Integer, nil] a window
    # @param menu [Integer, nil] a menu; +nil+ removes the menu bar
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.set_menu(window, menu); end

    # @!endgroup
    # @!group Position and size

    # A window's rectangle in screen coordinates.
    # @param window [Integer, nil] a window
    # @return [Array(Integer, Integer, Integer, Integer)] left, top, right, bottom
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_rect(window); end

    # A window's client rectangle (its own coordinates: left and top are 0).
    # @param window [Integer, nil] a window
    # @return [Array(Integer, Integer, Integer, Integer)] left, top, right, bottom
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_client_rect(window); end

    # A window's top left corner in screen coordinates.
    # @param window [Integer, nil] a window
    # @return [Array(Integer, Integer)] x, y
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_origin(window); end

    # A window's size.
    # @param window [Integer, nil] a window
    # @return [Array(Integer, Integer)] width, height
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_size(window); end

    # The window rectangle that a client rectangle needs with a style.
    # @param rect [Array(Integer, Integer, Integer, Integer)] a client rectangle, left, top, right, bottom (signed 32-bit)
    # @param style [Integer] unsigned 32-bit, the window style
    # @param has_menu [Boolean] whether the window has a menu bar
    # @param ex_style [Integer] unsigned 32-bit, the extended window style
    # @return [Array(Integer, Integer, Integer, Integer)] left, top, right, bottom, a new Array
    # @raise [TypeError] "Expected an array for the 'rect' parameter!"
    def self.adjust_rect(rect, style, has_menu, ex_style); end

    # A point in a window's client coordinates in screen coordinates.
    # @param window [Integer, nil] a window
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @return [Array(Integer, Integer)] x, y
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.client_to_screen(window, x, y); end

    # A point in screen coordinates in a window's client coordinates.
    # @param window [Integer, nil] a window
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @return [Array(Integer, Integer)] x, y
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.screen_to_client(window, x, y); end

    # A point from one window's client coordinates to another's.
    # @param from [Integer, nil] a window, +nil+ for the screen
    # @param to [Integer, nil] a window, +nil+ for the screen
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @return [Array(Integer, Integer)] x, y
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.map_point(from, to, x, y); end

    # A window's placement: its normal rectangle and its minimized and maximized positions.
    # @param window [Integer, nil] a window
    # @return [Array] [length, flags, show command, [min x, min y], [max x, max y], [left, top, right, bottom]]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_placement(window); end

    # Sets a window's placement. The three Arrays are checked before any
    # number is read.
    # @param window [Integer, nil] a window
    # @param flags [Integer] unsigned 32-bit
    # @param show_command [Integer] unsigned 32-bit
    # @param min_pt [Array(Integer, Integer)] the minimized position
    # @param max_pt [Array(Integer, Integer)] the maximized position
    # @param rect [Array(Integer, Integer, Integer, Integer)] the normal rectangle
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    # @raise [TypeError] "Expected an array for the 'min_pt' parameter!"
    # @raise [TypeError] "Expected an array for the 'max_pt' parameter!"
    # @raise [TypeError] "Expected an array for the 'rect' parameter!"
    def self.set_placement(window, flags, show_command, min_pt, max_pt, rect); end

    # Sets a window's position, size and Z order at once.
    # @param window [Integer, nil] a window
    # @param insert_after [Integer] signed 64-bit, unchecked: a window or a special value (-1 topmost, -2 not topmost, 0 top, 1 bottom)
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @param width [Integer] signed 32-bit
    # @param height [Integer] signed 32-bit
    # @param flags [Integer] unsigned 32-bit, +SWP_+ flags
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_pos(window, insert_after, x, y, width, height, flags); end

    # Moves and sizes a window.
    # @param window [Integer, nil] a window
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @param width [Integer] signed 32-bit
    # @param height [Integer] signed 32-bit
    # @param repaint [Boolean] whether the window is repainted
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.move(window, x, y, width, height, repaint = true); end

    # Moves and sizes a window to a rectangle.
    # @param window [Integer, nil] a window
    # @param left [Integer] signed 32-bit
    # @param top [Integer] signed 32-bit
    # @param right [Integer] signed 32-bit
    # @param bottom [Integer] signed 32-bit
    # @param activate [Boolean] whether the window is activated
    # @return [Boolean] +true+ on success. A width or height beyond the 32-bit range wraps around,
    #   as on Windows.
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_rect(window, left, top, right, bottom, activate = true); end

    # Moves a window.
    # @param window [Integer, nil] a window
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @param activate [Boolean] whether the window is activated
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_origin(window, x, y, activate = true); end

    # Sizes a window.
    # @param window [Integer, nil] a window
    # @param width [Integer] signed 32-bit
    # @param height [Integer] signed 32-bit
    # @param activate [Boolean] whether the window is activated
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_size(window, width, height, activate = true); end

    # Gives a window a sizing border and maximize box, or takes them away.
    # @param window [Integer, nil] a window
    # @param state [Boolean] resizeable unless +nil+ or +false+
    # @param activate [Boolean] whether the window is activated
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_resizeable(window, state, activate = true); end

    # @!endgroup
    # @!group Values and messages

    # A window value (style, extended style, ...).
    # @param window [Integer, nil] a window
    # @param index [Integer] signed 32-bit, a +GWL_+ index
    # @return [Integer] signed
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_long(window, index); end

    # Sets a window value.
    # @param window [Integer, nil] a window
    # @param index [Integer] signed 32-bit, a +GWL_+ index
    # @param value [Integer] signed 64-bit
    # @return [Integer] the previous value, signed
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_long(window, index, value); end

    # A value of a window's class.
    # @param window [Integer, nil] a window
    # @param index [Integer] signed 32-bit, a +GCL_+ index
    # @return [Integer] unsigned
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_class_long(window, index); end

    # Sets a value of a window's class.
    # @param window [Integer, nil] a window
    # @param index [Integer] signed 32-bit, a +GCL_+ index
    # @param value [Integer] signed 64-bit
    # @return [Integer] the previous value, unsigned
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_class_long(window, index, value); end

    # Sends a message to a window and waits for the answer.
    # @param window [Integer, nil] a window
    # @param message [Integer] unsigned 32-bit
    # @param wparam [Integer] unsigned 64-bit (a negative value wraps)
    # @param lparam [Integer] unsigned 64-bit (a negative value wraps)
    # @return [Integer] the answer, signed
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.send_message(window, message, wparam, lparam); end

    # Posts a message to a window's queue.
    # @param window [Integer, nil] a window
    # @param message [Integer] unsigned 32-bit
    # @param wparam [Integer] unsigned 64-bit
    # @param lparam [Integer] unsigned 64-bit
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.post_message(window, message, wparam, lparam); end

    # Looks at the calling thread's message queue.
    # @param window [Integer, nil] a window
    # @param filter_min [Integer] unsigned 32-bit, the lowest message
    # @param filter_max [Integer] unsigned 32-bit, the highest message
    # @param remove_flags [Integer] unsigned 32-bit, +PM_+ flags
    # @return [Array, nil] [window, message, wParam, lParam, time, [x, y]]; +nil+ when there is no message
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.peek_message(window, filter_min, filter_max, remove_flags); end

    # Whether the calling thread's queue holds a matching message.
    # @param window [Integer, nil] a window
    # @param filter_min [Integer] unsigned 32-bit
    # @param filter_max [Integer] unsigned 32-bit
    # @param remove_flags [Integer] unsigned 32-bit
    # @return [Boolean]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.peek_message2(window, filter_min, filter_max, remove_flags); end

    # @!endgroup
    # @!group Appearance

    # A layered window's colour key, opacity and flags.
    # @param window [Integer, nil] a window
    # @return [Array] [[red, green, blue], alpha, flags]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_layered_attributes(window); end

    # Sets a layered window's colour key and opacity.
    # @param window [Integer, nil] a window
    # @param key_color [Sketchup::Color, Array, String, Integer] the colour key
    # @param alpha [Integer, String] the opacity, a byte
    # @param flags [Integer] unsigned 32-bit, 1 colour key, 2 alpha
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_layered_attributes(window, key_color, alpha, flags); end

    # Sets the background brush of a window's class and redraws the window.
    # A class Windows does not let change (another process's window) keeps
    # its own brush.
    # @param window [Integer, nil] a window
    # @param color [Sketchup::Color, Array, String, Integer] the colour
    # @param unused [Object] accepted and ignored
    # @return [nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_background_color(window, color, unused = nil); end

    # Sets a window's icon from an icon file.
    # @param window [Integer, nil] a window
    # @param path [String] an icon file
    # @return [Boolean] +true+ when the icon was loaded and set
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.set_icon(window, path); end

    # @!endgroup
    # @!group Finding windows

    # Every top-level window, in the system's order.
    # @param unused [Object] accepted and ignored
    # @return [Array<Integer>]
    def self.get_windows(unused = nil); end

    # The top-level windows of a process.
    # @param process_id [Integer] unsigned 32-bit
    # @param unused [Object] accepted and ignored
    # @return [Array<Integer>]
    def self.get_process_windows(process_id, unused = nil); end

    # The top-level windows of a thread.
    # @param thread_id [Integer] unsigned 32-bit
    # @param unused [Object] accepted and ignored
    # @return [Array<Integer>]
    def self.get_thread_windows(thread_id, unused = nil); end

    # The child windows of a window. +nil+, the null window, has no direct
    # children; with descendants it takes what the system enumerates for it.
    # @param parent [Integer, nil] a window
    # @param include_descendants [Boolean] the whole tree below the parent (else its direct children)
    # @param unused [Object] accepted and ignored
    # @return [Array<Integer>]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.get_child_windows(parent, include_descendants = false, unused = nil); end

    # The first top-level window with a caption.
    # @param text [String] the caption
    # @param full_match [Boolean] the whole caption (else a part)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil]
    def self.find_window_by_caption(text, full_match = true, case_sensitive = true); end

    # The first top-level window with a class name.
    # @param text [String] the class name
    # @param full_match [Boolean] the whole name (else a part)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil]
    def self.find_window_by_class_name(text, full_match = true, case_sensitive = true); end

    # The first child window with a caption (as get_child_windows finds them).
    # @param parent [Integer, nil] a window
    # @param text [String] the caption
    # @param include_descendants [Boolean] the whole tree below the parent
    # @param full_match [Boolean] the whole caption (else a part)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.find_child_window_by_caption(parent, text, include_descendants = false, full_match = true, case_sensitive = true); end

    # The first child window with a class name (as get_child_windows finds them).
    # @param parent [Integer, nil] a window
    # @param text [String] the class name
    # @param include_descendants [Boolean] the whole tree below the parent
    # @param full_match [Boolean] the whole name (else a part)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.find_child_window_by_class_name(parent, text, include_descendants = false, full_match = true, case_sensitive = true); end

    # @!endgroup
    # @!group Input method

    # The input method context of the focused window.
    # @return [Integer, nil]
    def self.imm_get_current(); end

    # Whether the focused window's input method is not in native (non-English) mode.
    # @return [Boolean]
    def self.imm_is_english?(); end

    # Associates an input context with the focused window.
    # @param context [Integer, nil] an input context, +nil+ for none
    # @return [Integer, nil] the previous context
    def self.imm_toggle(context); end

    # @!endgroup
  end
end
