module KAVRO
  module Sketchup
    # The host's dialogs and trays (any visibility).
    # @return [Array<Integer>] window handles, ascending
    def self.get_dialogs; end

    # The visible dialogs and trays.
    # @return [Array<Integer>] window handles, ascending
    def self.get_visible_dialogs; end

    # The visible dialogs and trays, and those {show_dialogs} hid that still
    # exist (ignored dialogs left out).
    # @return [Array<Integer>] window handles, ascending
    def self.get_active_dialogs; end

    # Hides the visible dialogs and trays, remembering them, or shows again
    # the ones hidden so. Ignored dialogs are left alone.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Integer] the number of dialogs and trays affected
    def self.show_dialogs(state); end

    # Closes the dialogs and trays.
    # @return [Integer] the number closed
    def self.close_dialogs; end

    # Leaves a dialog out of {show_dialogs} and {close_dialogs}.
    # @param handle [Integer, nil] a window
    # @return [Boolean] +false+ when the window is not of the host process
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.ignore_dialog(handle); end

    # Undoes {ignore_dialog}.
    # @param handle [Integer, nil]
    # @return [Boolean] +true+ when it was ignored
    def self.include_dialog(handle); end

    # Hides the visible trays, remembering them, or shows again the ones
    # hidden so (hosts of 2016 and later).
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Integer] the number of trays affected; 0 on older hosts
    def self.show_trays(state); end

    # Hides or closes the trays (hosts of 2016 and later).
    # @return [Integer] the number affected; 0 on older hosts
    def self.close_trays; end

    # The floating toolbars (any visibility).
    # @return [Array<Integer>] window handles, ascending
    def self.get_toolbars; end

    # The visible floating toolbars.
    # @return [Array<Integer>] window handles, ascending
    def self.get_visible_toolbars; end

    # The visible floating toolbars, then those {show_toolbars} hid that are
    # not ignored.
    # @return [Array<Integer>] window handles
    def self.get_active_toolbars; end

    # Hides the visible floating toolbars, remembering them, or shows again
    # the ones hidden so. Ignored toolbars are left alone.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Integer] the number of toolbars affected
    def self.show_toolbars(state); end

    # Closes the floating toolbars.
    # @return [Integer] the number closed
    def self.close_toolbars; end

    # Leaves a toolbar out of {show_toolbars} and {close_toolbars}.
    # @param handle [Integer, nil] a window
    # @return [Boolean] +false+ when the window is not of the host process
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.ignore_toolbar(handle); end

    # Undoes {ignore_toolbar}.
    # @param handle [Integer, nil]
    # @return [Boolean] +true+ when it was ignored
    def self.include_toolbar(handle); end
  end
end
