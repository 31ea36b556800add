module KAVRO
  module Sketchup
    # The host's dialogs and trays, of any visibility; ignored dialogs left
    # out. A docked tray is answered as itself, a floating one as its frame.
    # @return [Array<Integer>] window handles, ascending
    def self.get_dialogs; end

    # The visible dialogs and trays; ignored dialogs left out.
    # @return [Array<Integer>] window handles, ascending
    def self.get_visible_dialogs; end

    # The visible dialogs and trays, and those {show_dialogs} and
    # {show_trays} hid that still exist; ignored dialogs left out.
    # @return [Array<Integer>] window handles, ascending
    def self.get_active_dialogs; end

    # Hides the visible dialogs and trays, remembering them, or shows again
    # the ones hidden so that still exist and are hidden (trays as {show_trays}
    # does). Ignored dialogs are left alone.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Integer] the number of dialogs and trays hidden or shown
    def self.show_dialogs(state); end

    # Asks the visible dialogs and those {show_dialogs} hid to close, as
    # their close buttons do (ignored dialogs are left alone), and closes the
    # trays as {close_trays} does.
    # @return [Integer] the number of dialogs asked and trays closed or hidden
    def self.close_dialogs; end

    # Leaves a dialog out of {show_dialogs}, {close_dialogs} and the dialog
    # lists.
    # @param handle [Integer, nil] a window
    # @return [Boolean] +true+ when it is ignored now (also when it was already); +false+ for +nil+
    #   or a window not of the host process
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.ignore_dialog(handle); end

    # Undoes {ignore_dialog}. The handle is not checked.
    # @param handle [Integer, nil]
    # @return [Boolean] +true+ when it was ignored
    def self.include_dialog(handle); end

    # Hides the visible trays, remembering them, or shows again the ones
    # hidden so that still exist (hosts of 2016 and later). Hiding also
    # collapses the tray dock panes and hides the sliders beside them;
    # showing gives the panes their sizes back.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Integer] the number of trays hidden or shown; 0 on older hosts
    def self.show_trays(state); end

    # Closes the visible trays and those {show_trays} hid (hosts of 2016 and
    # later): floating trays are closed, docked ones hidden; the tray dock
    # panes collapse and the sliders hide. Nothing is kept to be shown again.
    # @return [Integer] the number of trays closed or hidden; 0 on older hosts
    def self.close_trays; end

    # The floating toolbars, of any visibility (on hosts of 2023 and later
    # only the shown ones); ignored toolbars left out.
    # @return [Array<Integer>] window handles, ascending
    def self.get_toolbars; end

    # The visible floating toolbars; ignored toolbars left out.
    # @return [Array<Integer>] window handles, ascending
    def self.get_visible_toolbars; end

    # The visible floating toolbars, then those {show_toolbars} hid that are
    # not ignored, also ones closed since.
    # @return [Array<Integer>] window handles, each part ascending
    def self.get_active_toolbars; end

    # Hides the visible floating toolbars, remembering them, or shows again
    # the ones hidden so that still exist. Ignored toolbars are left alone.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Integer] the number of toolbars hidden or shown
    def self.show_toolbars(state); end

    # Asks the visible floating toolbars and those {show_toolbars} hid to
    # close, as their close buttons do. Ignored toolbars are left alone.
    # @return [Integer] the number asked
    def self.close_toolbars; end

    # Leaves a toolbar out of {show_toolbars}, {close_toolbars} and the
    # toolbar lists.
    # @param handle [Integer, nil] a window
    # @return [Boolean] +true+ when it is ignored now (also when it was already); +false+ for +nil+
    #   or a window not of the host process
    # @raise [TypeError] "Given handle does not reference a valid window!"
    def self.ignore_toolbar(handle); end

    # Undoes {ignore_toolbar}. The handle is not checked.
    # @param handle [Integer, nil]
    # @return [Boolean] +true+ when it was ignored
    def self.include_toolbar(handle); end
  end
end
