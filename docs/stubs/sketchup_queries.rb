module KAVRO
  module Sketchup
    # The full path of the host executable.
    # @return [String, nil] with "/" as separator; +nil+ when the process cannot be opened
    def self.get_executable_path; end

    # The file name of the host executable.
    # @return [String, nil] +nil+ when the process cannot be opened
    def self.get_executable_name; end

    # The host's own registry key, the root of relative paths of
    # {KAVRO::Registry}, by the host's major version: e.g.
    # "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 2023/", for versions 6 to 8
    # "HKEY_CURRENT_USER/Software/Google/SketchUp8/", for 5
    # "HKEY_CURRENT_USER/Software/Google/Google SketchUp5/".
    # @return [String]
    def self.get_registry_path; end

    # The viewport's client rectangle.
    # @return [Array(Integer, Integer, Integer, Integer), nil] left, top, right and bottom, screen
    #   coordinates; +nil+ without a viewport
    def self.get_viewport_rect; end

    # The top left corner of the viewport's client area.
    # @return [Array(Integer, Integer), nil] left and top, screen coordinates; +nil+ without a viewport
    def self.get_viewport_origin; end

    # The viewport's client size.
    # @return [Array(Integer, Integer), nil] width and height; +nil+ without a viewport
    def self.get_viewport_size; end

    # The centre of the viewport's client area, relative to its top left corner.
    # @return [Array(Integer, Integer), nil] half the width and half the height, truncated; +nil+
    #   without a viewport
    def self.get_viewport_center; end

    # Whether the host main window is the active window.
    # @return [Boolean] +false+ without a host main window
    def self.is_main_window_active?; end

    # Whether the active window is a window of the host process.
    # @return [Boolean]
    def self.is_active?; end

    # The first top-level window of the host process with a caption.
    # @param caption [String]
    # @param full_match [Boolean] the whole caption equals the text; else the window's caption occurs
    #   within the text (an empty caption never matches then)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches
    def self.find_window_by_caption(caption, full_match = true, case_sensitive = true); end

    # The first top-level window of the host process with a class name.
    # @param class_name [String]
    # @param full_match [Boolean] the whole name equals the text; else the window's class name occurs
    #   within the text
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches
    def self.find_window_by_class_name(class_name, full_match = true, case_sensitive = true); end

    # The first child window of a parent with a caption.
    # @param parent [Integer, nil] a window
    # @param caption [String]
    # @param include_descendants [Boolean] search the whole tree below the parent
    # @param full_match [Boolean] the whole caption equals the text; else the window's caption occurs
    #   within the text (an empty caption never matches then)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches or the parent is +nil+ or not of the
    #   host process
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.find_child_window_by_caption(parent, caption, include_descendants = false, full_match = true,
                                          case_sensitive = true); end

    # The first child window of a parent with a class name.
    # @param parent [Integer, nil] a window
    # @param class_name [String]
    # @param include_descendants [Boolean] search the whole tree below the parent
    # @param full_match [Boolean] the whole name equals the text; else the window's class name occurs
    #   within the text
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches or the parent is +nil+ or not of the
    #   host process
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.find_child_window_by_class_name(parent, class_name, include_descendants = false, full_match = true,
                                             case_sensitive = true); end

    # The host main window's caption.
    # @return [String, nil] +nil+ without a host main window
    def self.get_caption; end

    # Sets the host main window's caption (observers get +swo_on_caption_changed+).
    # @param text [String]
    # @return [Boolean] +true+ on success; +false+ without a host main window
    def self.set_caption(text); end

    # Lays out the host main window again and redraws it (after bars were
    # shown, hidden or resized).
    # @return [Boolean] +true+ when the host handled the layout; +false+ without a host main window
    def self.refresh; end

    # Asks the host main window to close, as its close button does; the host
    # decides whether it closes.
    # @return [Boolean] +true+ when the host handled the request; +false+ without a host main window
    def self.close; end

    # Sends a value to a host's main window, another host process's or this
    # one's; the call returns once the receiver has handled it. Observers of
    # the receiving host get +swo_on_user_message+ with the sender's main
    # window, the id and the value (only while some observer there answers
    # a main window event).
    # @param target [Integer, nil] the receiving host's main window (see {get_other_main_windows});
    #   +nil+ sends nothing
    # @param id [Integer] 0 to 4095, the sender's choice (a Float is truncated)
    # @param data [nil, Boolean, Integer, Float, String, Symbol, Array, Hash] Arrays and Hashes of these
    #   types, nested up to 512 levels. Text travels in UTF-8, alone and inside Arrays and Hashes:
    #   Strings arrive tagged UTF-8 with their text (a String in another encoding is converted; one in
    #   ASCII-8BIT keeps its bytes), a Symbol's name in UTF-8 (or, when its bytes are no UTF-8, as
    #   bytes)
    # @return [true] when the message was sent: not that an observer received it (also when the window
    #   does not take user messages, or no observer there answers swo_on_user_message)
    # @raise [TypeError] "Given handle does not reference a valid window!"
    # @raise [RangeError] "ID must be a fixed value between 0 and 4095."
    # @raise [TypeError] "User data, '%s', of type '%s' is not supported! Supported types are Nil,
    #   Boolean, Fixnum, Float, Bignum, String, Symbol, Array, and Hash." (the value's +to_s+, or
    #   <tt>#<its class></tt> when it has none or it raises, and its class)
    # @raise [TypeError] "An element, %s, of type '%s' is not supported! Supported types are Nil,
    #   Boolean, Fixnum, Float, Bignum, String, Symbol, Array, and Hash." (the element's +to_s+ and
    #   class) for any other value inside an Array or Hash
    # @raise [ArgumentError] "An element of type '%s' contains itself and cannot be written!" (its
    #   class) for an Array or Hash that contains itself
    # @raise [ArgumentError] "Elements nested deeper than 512 levels cannot be written!"
    # @raise [EncodingError] for text without a UTF-8 form (Ruby's own conversion error, e.g.
    #   Encoding::InvalidByteSequenceError), wherever it is
    # @raise [ArgumentError] "User data, a Symbol whose name holds a zero byte, cannot be sent alone!
    #   Send it in an Array."
    # @raise [ArgumentError] "User data cannot be sent: a Hash in it holds keys that would arrive as
    #   one!" (keys that differ only in their text's encoding)
    # @raise [ArgumentError] "User data cannot be sent: a String's own inspect gave text that would
    #   not arrive as it!"
    # @raise [RangeError] "User data of %d bytes is too large! At most 268435456 bytes can be sent."
    #   (the byte count of a String, or of the text a Symbol, an Integer outside 31 bits, an Array
    #   or a Hash is sent as)
    def self.send_user_message(target, id, data); end

    # The main windows of the other host processes running (visible frames of
    # SketchUp.exe processes).
    # @return [Array<Integer>] ascending
    def self.get_other_main_windows; end

    # Shows a message box on a thread of its own, so the host keeps running;
    # the block is called with the answer on the host's thread once the box
    # closes. When the block raises, the message and the first backtrace
    # line are written with $stdout.puts; a throw, break or return out of
    # the block is stopped and written the same way, as "non-local exit
    # (throw) from a message box block".
    # @param caption [String]
    # @param text [String]
    # @param flags [Integer] the message box's type flags, unsigned 32-bit (default: task-modal,
    #   exclamation icon, OK)
    # @param owner [Integer, nil] the owner window
    # @yield [answer] when the box has closed
    # @yieldparam answer [Integer] the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No, ...
    # @return [Integer, nil] the message box thread's handle, which is closed once the block has run
    #   (so it is no use to wait on afterwards); +nil+ when the thread cannot be made or the integration
    #   has ended (no box is shown then)
    # @raise [ArgumentError] "Expected a block, a messagebox procedure, in addition to all the parameters!"
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.threaded_messagebox(caption, text, flags = 8240, owner = nil); end
  end
end
