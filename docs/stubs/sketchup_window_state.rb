module KAVRO
  module Sketchup
    # Enters or leaves full screen. Only the main window's frame changes: the
    # bars, dialogs and toolbars keep their state. Observers get
    # +swo_on_switch_full_screen+.
    # @param state [Boolean] full screen unless +nil+ or +false+
    # @param restore_mode [Integer] 32-bit; when leaving: 0 normal, 1 maximized, anything else as it
    #   was when full screen was entered
    # @param screen_mode [Integer] 32-bit; the screen area the frame is given: 1 the window's monitor,
    #   2 the box around all monitors, anything else the primary screen
    # A minimized main window is opened first (as Windows opens it, so maximized
    # when it was minimized from maximized).
    # @return [Boolean] +true+ when it acted, +false+ when the window was in that state already
    #   (always without a host main window)
    def self.switch_full_screen(state, restore_mode = 2, screen_mode = 1); end

    # Whether the main window is in full screen (its frame has no caption).
    # @return [Boolean] +false+ without a host main window
    def self.is_full_screen?; end

    # Maximizes the main window (from full screen: leaves it, maximized, also
    # when it was minimized there).
    # @return [Boolean] +false+ when it was maximized already or without a host main window, else
    #   +true+
    def self.maximize; end

    # Whether the main window is maximized (and not in full screen).
    # @return [Boolean]
    def self.is_maximized?; end

    # Minimizes the main window (also from full screen).
    # @return [Boolean] +false+ when it was minimized already or without a host main window, else
    #   +true+
    def self.minimize; end

    # Whether the main window is minimized.
    # @return [Boolean]
    def self.is_minimized?; end

    # Restores the main window (from full screen: leaves it, normal). A
    # minimized window stays minimized.
    # @return [Boolean] +false+ for a minimized window and without a host main window, else +true+
    #   (a window restored already included)
    def self.restore; end

    # Whether the main window is neither maximized, minimized nor in full
    # screen.
    # @return [Boolean] +false+ without a host main window
    def self.is_restored?; end

    # Brings the main window to the top.
    # @return [Boolean] +true+ on success; +false+ without a host main window
    def self.activate; end

    # Attaches or detaches the host's menu bar. While it is detached the
    # host's keyboard shortcuts keep working. Observers get
    # +swo_on_menu_bar_changed+.
    # @param state [Boolean] attached unless +nil+ or +false+
    # @return [Boolean] +true+ when it changed; +false+ when it was so already or the change failed,
    #   and always when the host has no menu bar (Qt hosts) or there is no host main window
    def self.set_menu_bar(state); end

    # Whether the host's menu bar is attached.
    # @return [Boolean] +false+ when the host has no menu bar (Qt hosts) or there is no host main
    #   window
    def self.is_menu_bar_set?; end

    # Shows or hides the viewport's border. Observers get
    # +swo_on_viewport_border_changed+.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Boolean] +true+ when it changed, +false+ when it was so already or there is no
    #   viewport
    def self.set_viewport_border(state); end

    # Whether the viewport has its border.
    # @return [Boolean] +false+ without a viewport
    def self.is_viewport_border_set?; end

    # Shows or hides the status bar. Observers get
    # +swo_on_status_bar_visibility_changed+.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @param refresh [Boolean] whether the main window's layout is refreshed after a change
    # @return [Boolean] +true+ when it changed, +false+ when it was so already or there is no status
    #   bar (Qt hosts, or no host main window)
    def self.show_status_bar(state, refresh = true); end

    # Whether the status bar is visible.
    # @return [Boolean] +false+ without a status bar
    def self.is_status_bar_visible?; end

    # Shows or hides the scenes bar. An empty scenes bar is never shown.
    # Observers get +swo_on_scenes_bar_visibility_changed+.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @param refresh [Boolean] whether the main window's layout is refreshed after a change
    # @return [Boolean] +true+ when it changed; +false+ when it was so already, or for showing a
    #   scenes bar without tabs
    def self.show_scenes_bar(state, refresh = true); end

    # Whether the scenes bar is visible.
    # @return [Boolean] +false+ without a scenes bar
    def self.is_scenes_bar_visible?; end

    # Whether the scenes bar has tabs.
    # @return [Boolean] +false+ without a scenes bar
    def self.is_scenes_bar_filled?; end

    # Whether the scenes bar has no tabs.
    # @return [Boolean] +true+ also without a scenes bar
    def self.is_scenes_bar_empty?; end

    # Selects and highlights a scene tab (observers get +swo_on_page_selected+,
    # not the preview +swp_on_page_selected+).
    # @param index [Integer] the tab, from 0, 32-bit
    # @return [Boolean] +true+ when selected; +false+ for an index outside the tabs (always when
    #   there are none)
    def self.activate_scenes_bar_tab(index); end

    # Shows or hides toolbar containers: a shown one is fitted to the toolbars
    # it shows, a hidden one collapsed to its outer edge. Observers get
    # +swo_on_toolbar_container_visibility_changed+. Does nothing on hosts of
    # 2023 and later, which have none: there it answers +false+ whatever the
    # arguments, their count included.
    # @param bar [Integer] 32-bit; 1 top, 2 bottom, 3 left, 4 right, 5 every filled one, 6 all four
    #   (below 1 acts as 1, above 6 as 6)
    # @param state [Boolean] shown unless +nil+ or +false+
    # @param refresh [Boolean] whether the main window's layout is refreshed after a change
    # @return [Boolean] +true+ when any container changed in visibility or size; a container the
    #   host does not have never changes
    def self.show_toolbar_container(bar, state, refresh = true); end

    # Whether toolbar containers are visible.
    # @param bar [Integer] 32-bit; 1 to 4 that container (top, bottom, left, right), 5 any, 6 all
    #   four, 7 every filled one (+true+ when none is filled)
    # @return [Boolean] a container the host does not have is neither visible nor filled
    # @raise [TypeError] "Given bar value is invalid! Expected a Fixnum value between 1 and 7."
    def self.is_toolbar_container_visible?(bar); end

    # Whether toolbar containers show toolbars.
    # @param bar [Integer] 32-bit; 1 to 4 that container (top, bottom, left, right), 5 any, 6 all four
    # @return [Boolean]
    # @raise [TypeError] "Given bar value is invalid! Expected a Fixnum value between 1 and 6."
    def self.is_toolbar_container_filled?(bar); end

    # Whether toolbar containers show no toolbars.
    # @param bar [Integer] 32-bit; 1 to 4 that container (top, bottom, left, right), 5 any not
    #   filled, 6 none filled
    # @return [Boolean]
    # @raise [TypeError] "Given bar value is invalid! Expected a Fixnum value between 1 and 6."
    def self.is_toolbar_container_empty?(bar); end

    class << self
      alias_method :bring_to_top, :activate
    end
  end
end
