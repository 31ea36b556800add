module KAVRO
  module Sketchup
    # The full path of the host executable.
    # @return [String, nil] with "/" as separator; +nil+ when the process cannot be opened
    def self.get_executable_path; end

    # The file name of the host executable.
    # @return [String, nil] +nil+ when the process cannot be opened
    def self.get_executable_name; end

    # The host's own registry key, the root of relative paths of
    # {KAVRO::Registry}, e.g. "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 2023/".
    # @return [String]
    def self.get_registry_path; end

    # The viewport's client rectangle.
    # @return [Array(Integer, Integer, Integer, Integer)] left, top, right and bottom, screen coordinates
    def self.get_viewport_rect; end

    # The viewport's top left corner.
    # @return [Array(Integer, Integer)] left and top, screen coordinates
    def self.get_viewport_origin; end

    # The viewport's client size.
    # @return [Array(Integer, Integer)] width and height
    def self.get_viewport_size; end

    # The viewport's centre, relative to its own top left corner.
    # @return [Array(Integer, Integer)] half the width and half the height, truncated
    def self.get_viewport_center; end

    # Whether the host main window is the active window.
    # @return [Boolean]
    def self.is_main_window_active?; end

    # Whether the active window is a window of the host process.
    # @return [Boolean]
    def self.is_active?; end

    # The first window of the host process with a caption.
    # @param caption [String]
    # @param full_match [Boolean] the whole caption (else a part of it)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches
    def self.find_window_by_caption(caption, full_match = true, case_sensitive = true); end

    # The first window of the host process with a class name.
    # @param class_name [String]
    # @param full_match [Boolean] the whole name (else a part of it)
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches
    def self.find_window_by_class_name(class_name, full_match = true, case_sensitive = true); end

    # The first child window of a parent with a caption.
    # @param parent [Integer, nil] a window
    # @param caption [String]
    # @param include_descendants [Boolean] search the whole tree below the parent
    # @param full_match [Boolean]
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.find_child_window_by_caption(parent, caption, include_descendants = false, full_match = true,
                                          case_sensitive = true); end

    # The first child window of a parent with a class name.
    # @param parent [Integer, nil] a window
    # @param class_name [String]
    # @param include_descendants [Boolean] search the whole tree below the parent
    # @param full_match [Boolean]
    # @param case_sensitive [Boolean]
    # @return [Integer, nil] the window, +nil+ when none matches
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.find_child_window_by_class_name(parent, class_name, include_descendants = false, full_match = true,
                                             case_sensitive = true); end

    # The host main window's caption.
    # @return [String]
    def self.get_caption; end

    # Sets the host main window's caption (observers get +swo_on_caption_changed+).
    # @param text [String]
    # @return [Boolean] +true+ on success
    def self.set_caption(text); end

    # Lays out the host main window again (after bars were shown or hidden).
    # @return [Boolean]
    def self.refresh; end

    # Asks the host main window to close, as its close button does.
    # @return [Boolean] +true+ when the request was taken
    def self.close; end

    # Sends a value to another host process's main window; its observers get
    # +swo_on_user_message+ with this host's main window, the id and the value.
    # @param target [Integer] the other host's main window (see {get_other_main_windows})
    # @param id [Integer] 0 to 4095, the sender's choice
    # @param data [nil, Boolean, Integer, Float, String, Symbol, Array, Hash] Arrays and Hashes nested
    #   to any depth of these types
    # @return [true]
    # @raise [TypeError] "Given handle does not reference a valid window!"
    # @raise [RangeError] "ID must be a fixed value between 0 and 4095."
    # @raise [TypeError] "User data, '%s', of type '%s' is not supported! Supported types are Nil,
    #   Boolean, Fixnum, Float, Bignum, String, Symbol, Array, and Hash." (the value's +to_s+ and class)
    def self.send_user_message(target, id, data); end

    # The main windows of the other host processes running.
    # @return [Array<Integer>] ascending
    def self.get_other_main_windows; end

    # Shows a message box on a thread of its own, so the host keeps running;
    # the block is called with the answer on the host's thread once the box
    # closes. An exception the block raises is written with $stdout.puts.
    # @param caption [String]
    # @param text [String]
    # @param flags [Integer] the message box's type flags (default: task-modal, exclamation icon, OK)
    # @param owner [Integer, nil] the owner window
    # @yield [answer] when the box has closed
    # @yieldparam answer [Integer] the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No, ...
    # @return [Integer, nil] the message box thread's handle; +nil+ when the thread cannot be made
    # @raise [ArgumentError] "Expected a block, a messagebox procedure, in addition to all the parameters!"
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.threaded_messagebox(caption, text, flags = 8240, owner = nil); end
  end
end
