module KAVRO
  # Keys and mouse buttons: their state for the calling thread (the host's
  # user-interface thread), names and virtual-key codes, and synthetic input.
  #
  # A key argument is a virtual-key code (an Integer, or a Float truncated;
  # 32-bit) or a key name in any case, from the key tables (see
  # {get_virtual_key_codes} and {get_virtual_key_codes2}); a name in neither
  # table stands for code 0. Any other value raises TypeError (Ruby's own, from
  # its String conversion).
  #
  # @example
  #   KAVRO::Keyboard.get_key_code("f5")    # => 116
  #   KAVRO::Keyboard.get_key_name(65)      # => "a"
  #   KAVRO::Keyboard.shift_down?           # => false
  module Keyboard
    # Whether a key is down.
    # @param key [String, Integer] a key name in any case ("shift", "F5", "a") or a virtual-key code
    # @return [Integer] 1 when down, else 0
    def self.get_key_state(key); end

    # The down state of all 256 virtual keys.
    # @return [Array<Integer>] 256 elements; element i is 1 when key i is down, else 0
    def self.get_keyboard_state; end

    # The virtual-key code of a key.
    # @param key [String, Integer] a key name in any case ("shift", "F5", "a") or a virtual-key code
    # @return [Integer] the code; 0 for a name in neither table
    def self.get_key_code(key); end

    # The name of a virtual-key code. Names are not accepted here.
    # @param code [Integer] 32-bit
    # @return [String, nil] the name, +nil+ when the code has none
    def self.get_key_name(code); end

    # The virtual-key name table, fresh on each call.
    # @return [Hash{Integer => String}] code to name, in ascending order of code
    def self.get_virtual_key_names; end

    # The virtual-key code table, fresh on each call.
    # @return [Hash{String => Integer}] name to code
    def self.get_virtual_key_codes; end

    # The alias table: further names for virtual keys, fresh on each call.
    # @return [Hash{String => Integer}] name to code
    def self.get_virtual_key_codes2; end

    # Whether a key is down.
    # @param key [String, Integer] a key name in any case ("shift", "F5", "a") or a virtual-key code
    # @return [Boolean]
    def self.key_down?(key); end

    # Whether a key is up (not down).
    # @param key [String, Integer] a key name in any case ("shift", "F5", "a") or a virtual-key code
    # @return [Boolean]
    def self.key_up?(key); end

    # Whether a key's toggle state is on (Caps Lock, Num Lock and the like).
    # @param key [String, Integer] a key name in any case ("shift", "F5", "a") or a virtual-key code
    # @return [Boolean]
    def self.key_toggled?(key); end

    # Whether every key given is down. Keys are read first to last; the first
    # one up answers, and the keys after it are not looked at.
    # @param keys [Array<String, Integer>] key names or codes
    # @return [Boolean] +true+ also when no key is given
    def self.keys_down?(*keys); end

    # Whether no key given is down. Keys are read first to last; the first
    # one down answers, and the keys after it are not looked at.
    # @param keys [Array<String, Integer>] key names or codes
    # @return [Boolean] +true+ also when no key is given
    def self.keys_up?(*keys); end

    # Whether the left mouse button (virtual key 1) is down.
    # @return [Boolean]
    def self.lbutton_down?; end

    # Whether the left mouse button (virtual key 1) is up.
    # @return [Boolean]
    def self.lbutton_up?; end

    # Whether the right mouse button (virtual key 2) is down.
    # @return [Boolean]
    def self.rbutton_down?; end

    # Whether the right mouse button (virtual key 2) is up.
    # @return [Boolean]
    def self.rbutton_up?; end

    # Whether the middle mouse button (virtual key 4) is down.
    # @return [Boolean]
    def self.mbutton_down?; end

    # Whether the middle mouse button (virtual key 4) is up.
    # @return [Boolean]
    def self.mbutton_up?; end

    # Whether extra mouse button 1 (virtual key 5) is down.
    # @return [Boolean]
    def self.xbutton1_down?; end

    # Whether extra mouse button 1 (virtual key 5) is up.
    # @return [Boolean]
    def self.xbutton1_up?; end

    # Whether extra mouse button 2 (virtual key 6) is down.
    # @return [Boolean]
    def self.xbutton2_down?; end

    # Whether extra mouse button 2 (virtual key 6) is up.
    # @return [Boolean]
    def self.xbutton2_up?; end

    # Whether Shift (either) (virtual key 16) is down.
    # @return [Boolean]
    def self.shift_down?; end

    # Whether Shift (either) (virtual key 16) is up.
    # @return [Boolean]
    def self.shift_up?; end

    # Whether Ctrl (either) (virtual key 17) is down.
    # @return [Boolean]
    def self.control_down?; end

    # Whether Ctrl (either) (virtual key 17) is up.
    # @return [Boolean]
    def self.control_up?; end

    # Whether Alt (either) (virtual key 18) is down.
    # @return [Boolean]
    def self.menu_down?; end

    # Whether Alt (either) (virtual key 18) is up.
    # @return [Boolean]
    def self.menu_up?; end

    # Whether the left Shift (virtual key 160) is down.
    # @return [Boolean]
    def self.lshift_down?; end

    # Whether the left Shift (virtual key 160) is up.
    # @return [Boolean]
    def self.lshift_up?; end

    # Whether the right Shift (virtual key 161) is down.
    # @return [Boolean]
    def self.rshift_down?; end

    # Whether the right Shift (virtual key 161) is up.
    # @return [Boolean]
    def self.rshift_up?; end

    # Whether the left Ctrl (virtual key 162) is down.
    # @return [Boolean]
    def self.lcontrol_down?; end

    # Whether the left Ctrl (virtual key 162) is up.
    # @return [Boolean]
    def self.lcontrol_up?; end

    # Whether the right Ctrl (virtual key 163) is down.
    # @return [Boolean]
    def self.rcontrol_down?; end

    # Whether the right Ctrl (virtual key 163) is up.
    # @return [Boolean]
    def self.rcontrol_up?; end

    # Whether the left Alt (virtual key 164) is down.
    # @return [Boolean]
    def self.lmenu_down?; end

    # Whether the left Alt (virtual key 164) is up.
    # @return [Boolean]
    def self.lmenu_up?; end

    # Whether the right Alt (virtual key 165) is down.
    # @return [Boolean]
    def self.rmenu_down?; end

    # Whether the right Alt (virtual key 165) is up.
    # @return [Boolean]
    def self.rmenu_up?; end

    # Synthesises one mouse input event (+SendInput+ with one mouse record).
    # @param dx [Integer] signed 32-bit
    # @param dy [Integer] signed 32-bit
    # @param mouse_data [Integer] unsigned 32-bit (wheel amount or extra button)
    # @param flags [Integer] unsigned 32-bit, the +MOUSEEVENTF_+ flags as composed
    # @param time [Integer] unsigned 32-bit time stamp, 0 for the system's
    # @return [Integer] the number of events inserted: 1, or 0 when the system refused it
    def self.send_mouse_input(dx, dy, mouse_data, flags, time); end

    # Synthesises one keyboard input event (+SendInput+ with one keyboard record).
    # @param virtual_key [Integer] signed 32-bit, cut to 16 bits
    # @param scan_code [Integer] signed 32-bit, cut to 16 bits
    # @param flags [Integer] unsigned 32-bit, the +KEYEVENTF_+ flags as composed
    # @param time [Integer] unsigned 32-bit time stamp, 0 for the system's
    # @return [Integer] the number of events inserted: 1, or 0 when the system refused it
    def self.send_keyboard_input(virtual_key, scan_code, flags, time); end

    # Synthesises one hardware input event (+SendInput+ with one hardware record).
    # @param message [Integer] unsigned 32-bit, the message
    # @param wparam_low [Integer] signed 32-bit, cut to 16 bits
    # @param wparam_high [Integer] signed 32-bit, cut to 16 bits
    # @return [Integer] the number of events inserted: 1, or 0 when the system refused it
    def self.send_hardware_input(message, wparam_low, wparam_high); end

    class << self
      alias_method :key, :get_key_state
      alias_method :ctrl_down?, :control_down?
      alias_method :ctrl_up?, :control_up?
      alias_method :alt_down?, :menu_down?
      alias_method :alt_up?, :menu_up?
      alias_method :lctrl_down?, :lcontrol_down?
      alias_method :lctrl_up?, :lcontrol_up?
      alias_method :rctrl_down?, :rcontrol_down?
      alias_method :rctrl_up?, :rcontrol_up?
      alias_method :lalt_down?, :lmenu_down?
      alias_method :lalt_up?, :lmenu_up?
      alias_method :ralt_down?, :rmenu_down?
      alias_method :ralt_up?, :rmenu_up?
    end
  end
end
