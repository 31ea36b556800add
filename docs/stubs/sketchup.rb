module KAVRO
  # Integration with the host's windows: observers of what happens in them
  # (see {KAVRO::Sketchup::Observer} for the events), and the handles of the
  # host's process and windows. The windows are looked up once, when the
  # extension loads; a load without a host main window leaves the
  # integration idle. Window handles are Integers, +nil+ for none.
  #
  # @example Presentation mode: the view alone, then everything back
  #   KAVRO::Sketchup.switch_full_screen(true)
  #   KAVRO::Sketchup.is_full_screen?           # => true
  #   KAVRO::Sketchup.show_status_bar(false)
  #   KAVRO::Sketchup.show_status_bar(true)
  #   KAVRO::Sketchup.switch_full_screen(false)
  #   KAVRO::Sketchup.is_full_screen?           # => false
  module Sketchup
    # Adds an observer. The new observer gets +swo_activate+; the host
    # windows whose events some observer answers are watched from now on.
    # After the host main window is gone nothing is added.
    # @param observer [Object, Class, Module] a plain object (an instance of an ordinary Ruby class), a
    #   class or a module
    # @return [Boolean] +true+ when added, +false+ when an equal (+==+) observer is registered already
    # @raise [TypeError] "Expected a class, a module, or a class instance!" for any other value
    #   (Integers, Symbols, +nil+, booleans, Floats, Strings, Arrays, Hashes, objects of extension classes)
    def self.add_observer(observer); end

    # Removes an observer (every registered one equal to it, by +==+). Each
    # observer removed gets +swo_deactivate+.
    # @param observer [Object]
    # @return [Boolean] +true+ when removed, +false+ when none equal was registered
    def self.remove_observer(observer); end

    # The host program's module (instance) handle.
    # @return [Integer, nil]
    def self.get_module_handle; end

    # The id of the host process.
    # @return [Integer]
    def self.get_process_id; end

    # The id of the host's user-interface thread.
    # @return [Integer, nil] +nil+ without a host main window
    def self.get_thread_id; end

    # The host main window.
    # @return [Integer, nil] +nil+ when the extension loaded without one
    def self.get_main_window; end

    # The host main window's menu bar, as found at load.
    # @return [Integer, nil]
    def self.get_menu_bar; end

    # The viewport window, looked up on each call.
    # @return [Integer, nil]
    def self.get_viewport; end

    # The host's status bar.
    # @return [Integer, nil]
    def self.get_status_bar; end

    # The host's scenes bar (the window holding the scene tabs).
    # @return [Integer, nil]
    def self.get_scenes_bar; end

    # The four toolbar containers.
    # @return [Array(Integer, Integer, Integer, Integer)] top, bottom, left and right; +nil+ for one
    #   the host does not have
    def self.get_toolbar_containers; end
  end
end
