# frozen_string_literal: true

module KavroSim
  # What a user does with the mouse, the keyboard and the menus, as the
  # messages and input the system delivers to the host's windows. Positions
  # are in the window's client coordinates. Mouse messages are posted and the
  # loop is run, as input arrives; the host tracks the mouse in its windows,
  # so a window the pointer leaves hears WM_MOUSELEAVE. Every action raises
  # ArgumentError for a window that is nil, 0 or no window (destroyed).
  #
  # @example
  #   KavroSim.mouse_move(viewport, 10, 20)
  #   KavroSim.click(viewport, 10, 20, button: :right, ctrl: true)
  #   KavroSim.wheel(viewport, 10, 20, -120)
  #   KavroSim.menu_command(main_window, 101)
  #   KavroSim.press_key(:f5)
  module Input
    # @api private
    BUTTONS = {
      left: [0x0201, 0x0202, 0x0203, 0x0001, 0],  # down, up, double click, MK_ flag, XBUTTON
      right: [0x0204, 0x0205, 0x0206, 0x0002, 0],
      middle: [0x0207, 0x0208, 0x0209, 0x0010, 0],
      x1: [0x020B, 0x020C, 0x020D, 0x0020, 1],
      x2: [0x020B, 0x020C, 0x020D, 0x0040, 2],
    }.freeze
    # @api private
    MK_SHIFT = 0x0004
    # @api private
    MK_CONTROL = 0x0008
    # @api private
    WM_MOUSEMOVE = 0x0200
    # @api private
    WM_MOUSEWHEEL = 0x020A
    # @api private
    WM_MOUSEHWHEEL = 0x020E
    # @api private
    WM_MOUSELEAVE = 0x02A3
    # @api private
    WM_COMMAND = 0x0111
    # @api private
    WM_INITMENU = 0x0116
    # @api private
    WM_ENTERMENULOOP = 0x0211
    # @api private
    WM_EXITMENULOOP = 0x0212

    # Key names, as the extension names keys (lower case), with the common
    # further names; letters and digits stand for themselves.
    KEY_NAMES = {
      "backspace" => 0x08, "back" => 0x08, "tab" => 0x09, "return" => 0x0D, "enter" => 0x0D,
      "shift" => 0x10, "control" => 0x11, "ctrl" => 0x11, "menu" => 0x12, "alt" => 0x12,
      "pause" => 0x13, "capslock" => 0x14, "escape" => 0x1B, "esc" => 0x1B, "space" => 0x20,
      "pageup" => 0x21, "pagedown" => 0x22, "end" => 0x23, "home" => 0x24, "left" => 0x25,
      "up" => 0x26, "right" => 0x27, "down" => 0x28, "snapshot" => 0x2C, "insert" => 0x2D,
      "delete" => 0x2E, "lwin" => 0x5B, "rwin" => 0x5C, "apps" => 0x5D, "lshift" => 0xA0,
      "rshift" => 0xA1, "lcontrol" => 0xA2, "lctrl" => 0xA2, "rcontrol" => 0xA3, "rctrl" => 0xA3,
      "lmenu" => 0xA4, "lalt" => 0xA4, "rmenu" => 0xA5, "ralt" => 0xA5,
    }.merge((1..24).map { |n| ["f#{n}", 0x6F + n] }.to_h)
              .merge((0..9).map { |n| ["numpad#{n}", 0x60 + n] }.to_h).freeze

    # The modifier keys a user holds around a key or a click.
    # @api private
    MODIFIERS = [[:ctrl, 0x11, 1], [:alt, 0x12, 2], [:shift, 0x10, 4]].freeze

    @pointer_window = nil
    @held = 0
    @held_keys = []
    @layout = nil

    module_function

    # ---- The mouse

    # The pointer moves to (x, y) of the window.
    # @example
    #   KavroSim::Input.mouse_move(viewport, 10, 20)
    def mouse_move(window, x, y)
      window!(window)
      leave_for(window)
      deliver(window, WM_MOUSEMOVE, @held, x, y)
    end

    # The pointer leaves the host's windows.
    # @example
    #   KavroSim::Input.mouse_out
    def mouse_out
      leave_for(nil)
    end

    # The window the pointer is over (nil: outside the host's windows).
    # @example
    #   KavroSim::Input.mouse_move(viewport, 1, 1)
    #   KavroSim::Input.pointer_window == viewport   # => true
    def pointer_window
      @pointer_window
    end

    # A press and release at (x, y), with the modifier keys held around it;
    # double: true clicks twice, the second press arriving as a double click.
    # @example
    #   KavroSim::Input.click(viewport, 10, 20, button: :right, shift: true)
    def click(window, x, y, button: :left, double: false, ctrl: false, alt: false, shift: false)
      down, up, dbl, = buttons_of(button)
      holding(ctrl: ctrl, alt: alt, shift: shift) do
        mouse_move(window, x, y)
        press(window, down, button, x, y)
        release(window, up, button, x, y)
        if double
          press(window, dbl, button, x, y)
          release(window, up, button, x, y)
        end
      end
      nil
    end

    # The button goes down at (x, y) and stays down until button_up.
    # @example
    #   KavroSim::Input.button_down(viewport, 10, 20)
    #   KavroSim::Input.button_up(viewport, 90, 60)
    def button_down(window, x, y, button: :left)
      mouse_move(window, x, y)
      press(window, buttons_of(button)[0], button, x, y)
    end

    # A button held down comes up at (x, y).
    # @example
    #   KavroSim::Input.button_down(viewport, 10, 20, button: :x1)
    #   KavroSim::Input.button_up(viewport, 10, 20, button: :x1)
    def button_up(window, x, y, button: :left)
      window!(window)
      release(window, buttons_of(button)[1], button, x, y)
    end

    # The wheel turned by delta (120 a notch; negative towards the user) with
    # the pointer at (x, y); horizontal: true tilts it. Wheel messages carry
    # screen coordinates.
    # @example
    #   KavroSim::Input.wheel(viewport, 10, 20, -120)
    def wheel(window, x, y, delta, horizontal: false, ctrl: false, alt: false, shift: false)
      holding(ctrl: ctrl, alt: alt, shift: shift) do
        mouse_move(window, x, y)
        sx, sy = KavroSim.client_to_screen(window, x, y)
        wparam = ((delta & 0xFFFF) << 16) | @held | key_flags
        KavroSim.post_message(window, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wparam, pack(sx, sy))
        KavroSim.pump(0)
      end
      nil
    end

    # The user opens the window's menu bar and closes it again, choosing the
    # command when one is given (it arrives after the loop ends).
    # @example
    #   KavroSim::Input.menu_command(main_window, 102)
    #   KavroSim::Input.commands(main_window)   # => [102]
    def menu_command(window, command = nil)
      window!(window)
      KavroSim.send_message(window, WM_ENTERMENULOOP, 0, 0)
      menu = KavroSim.menu(window)
      KavroSim.send_message(window, WM_INITMENU, menu || 0, 0)
      KavroSim.send_message(window, WM_EXITMENULOOP, 0, 0)
      return unless command

      KavroSim.post_message(window, WM_COMMAND, command & 0xFFFF, 0)
      KavroSim.pump(0)
    end

    # A click on a scene tab (the tab's centre); the host then selects the
    # page of the tab the control selected.
    # @example
    #   Sketchup.active_model.pages.add("Front")
    #   KavroSim::Input.click_tab(scene_tabs, 0)
    def click_tab(tabs, index)
      window!(tabs)
      left, top, right, bottom = KavroSim.tab_rect(tabs, index) || raise(ArgumentError, "no tab #{index}")
      click(tabs, (left + right) / 2, (top + bottom) / 2)
      Host.scene_tab_clicked if tabs == Host.scene_tabs
    end

    # Lets go of every mouse button and key held, and the pointer leaves the
    # host's windows.
    # @example
    #   KavroSim::Input.key_down(:shift)
    #   KavroSim::Input.release_all
    #   KavroSim::Input.held_keys   # => []
    def release_all
      @held = 0
      @held_keys.dup.each { |key| key_up(key) }
      mouse_out
    end

    # ---- The keyboard
    #
    # Keys are real input (SendInput): they pass the keyboard hooks and reach
    # the window with the keyboard focus, the focus window of the foreground
    # window (KavroSim.activate). A key is a virtual-key code (KavroSim::VK_*)
    # or its name: a letter or digit ("a", "7"), or a name as the extension
    # gives it ("f5", :right, :ctrl, "lwin").
    #
    #   KavroSim.press_key("s", ctrl: true)
    #   KavroSim.key_down("a", repeats: 2)   # held: a press and two repeats
    #   KavroSim.key_up("a")
    #   KavroSim.type_text("Hello")
    #   KavroSim.keyboard_layout = :us_international
    #   KavroSim.commands(main_window)       # => [102, ...]

    # The virtual-key code of a key given by code or name.
    # @example
    #   KavroSim::Input.key_code(:f5)    # => 116
    #   KavroSim::Input.key_code("a")    # => 65
    def key_code(key)
      return key if key.is_a?(Integer) && key.between?(1, 254)
      raise ArgumentError, "a virtual-key code is from 1 to 254, not #{key}" if key.is_a?(Integer)
      raise ArgumentError, "a key is a virtual-key code or a name, not #{key.inspect}" unless key.is_a?(String) || key.is_a?(Symbol)

      name = key.to_s
      return name.upcase.ord if name.match?(/\A[a-zA-Z0-9]\z/)

      KEY_NAMES.fetch(name.downcase) do
        raise ArgumentError, "no key is named #{key.inspect} (letters, digits, f1 to f24, numpad0 to numpad9, " \
                             "#{(KEY_NAMES.keys.reject { |k| k.match?(/\A(f|numpad)\d+\z/) }).join(', ')}; " \
                             "type other characters with type_text)"
      end
    end

    # The key goes down, and repeats: more times while it is held.
    # @example
    #   KavroSim::Input.key_down(:right, repeats: 2)
    #   KavroSim::Input.key_up(:right)
    def key_down(key, repeats: 0)
      code = key_code(key)
      raise ArgumentError, "repeats is a whole number of 0 or more" unless repeats.is_a?(Integer) && repeats >= 0

      (repeats + 1).times { KavroSim.send_key(code) }
      @held_keys << code unless @held_keys.include?(code)
      settle
    end

    # A key held down comes up.
    # @example
    #   KavroSim::Input.key_up(:shift)
    def key_up(key)
      code = key_code(key)
      KavroSim.send_key(code, true)
      @held_keys.delete(code)
      settle
    end

    # The keys held down (key_down without key_up), as codes.
    # @example
    #   KavroSim::Input.key_down(:ctrl)
    #   KavroSim::Input.held_keys   # => [17]
    def held_keys
      @held_keys.dup
    end

    # The key pressed and released with the modifiers held around it.
    # @example
    #   KavroSim::Input.press_key("s", ctrl: true)
    def press_key(key, ctrl: false, alt: false, shift: false)
      code = key_code(key)
      holding(ctrl: ctrl, alt: alt, shift: shift) do
        KavroSim.send_key(code)
        KavroSim.send_key(code, true)
      end
      settle
    end

    # Types text with the keys of the layout in use.
    # @example
    #   KavroSim::Input.type_text("Hello")
    def type_text(text)
      KavroSim.send_text(String(text))
      settle
    end

    # Uses a keyboard layout: :us or :us_international.
    # @example
    #   KavroSim::Input.keyboard_layout = :us
    def keyboard_layout=(name)
      raise ArgumentError, "the #{name.inspect} layout cannot be used here" unless KavroSim.set_keyboard_layout(name)

      @layout = name.to_sym
    end

    # Goes back to a layout (nil: :us, the one in use at start) and forgets
    # that another was chosen.
    # @example
    #   KavroSim::Input.keyboard_layout = :us_international
    #   KavroSim::Input.restore_keyboard_layout(nil)
    #   KavroSim::Input.keyboard_layout   # => nil
    def restore_keyboard_layout(name)
      self.keyboard_layout = name || :us
      @layout = name
    end

    # The layout last chosen with keyboard_layout= (nil: the one in use at start).
    # @example
    #   KavroSim::Input.keyboard_layout   # => nil
    def keyboard_layout
      @layout
    end

    # The window handles the key itself, as the host does with its own
    # accelerators: the command goes to its top-level window as the key goes
    # down. A command of nil removes it.
    # @example
    #   KavroSim::Input.host_handles(main_window, "s", 102, ctrl: true)
    #   KavroSim.activate(main_window)   # the keys go to the window with the focus
    #   KavroSim::Input.press_key("s", ctrl: true)
    #   KavroSim::Input.commands(main_window)   # => [102]
    #   KavroSim::Input.host_handles(main_window, "s", nil, ctrl: true)
    def host_handles(window, key, command, ctrl: false, alt: false, shift: false)
      held = { ctrl: ctrl, alt: alt, shift: shift }
      modifiers = MODIFIERS.sum { |name, _, bit| held[name] ? bit : 0 }
      KavroSim.host_shortcut(window, key_code(key), command || 0, modifiers)
    end

    # The command ids of the WM_COMMAND messages that reached the window's
    # own procedure, oldest first (KavroSim.clear_messages starts afresh).
    # @example
    #   KavroSim::Input.commands(main_window)   # => []
    def commands(window)
      window!(window)
      KavroSim.messages(window).select { |m, *| m == WM_COMMAND }.map { |_, wp, _| wp & 0xFFFF }
    end

    # Input reaches the queue at once on the substitute; real Win32 takes a
    # little while.
    # @example
    #   KavroSim::Input.settle
    def settle
      KavroSim.pump(KavroSim.capability?(:virtual_clock) ? 0 : 40)
    end

    # ---- Pieces

    # Raises ArgumentError unless the value is a live window.
    # @example
    #   KavroSim::Input.window!(main_window) == main_window   # => true
    def window!(window)
      raise ArgumentError, "expected a window, got #{window.inspect}" unless window.is_a?(Integer) && window != 0
      raise ArgumentError, format("0x%x is no window (destroyed, or never one)", window) unless KavroSim.window?(window)

      window
    end

    # The modifier keys go down before the block and up after it.
    # @api private
    def holding(ctrl:, alt:, shift:)
      held = { ctrl: ctrl, alt: alt, shift: shift }
      pressed = MODIFIERS.select { |name, _, _| held[name] }.map { |_, vk, _| vk } - @held_keys
      pressed.each do |vk|
        KavroSim.send_key(vk)
        @held_keys << vk
      end
      settle unless pressed.empty?
      yield
    ensure
      (pressed || []).reverse_each do |vk|
        KavroSim.send_key(vk, true)
        @held_keys.delete(vk)
      end
      settle unless pressed.nil? || pressed.empty?
    end

    # The MK_ flags of the Shift and Ctrl keys held now.
    # @api private
    def key_flags
      flags = 0
      flags |= MK_SHIFT unless (@held_keys & [0x10, 0xA0, 0xA1]).empty?
      flags |= MK_CONTROL unless (@held_keys & [0x11, 0xA2, 0xA3]).empty?
      flags
    end

    # @api private
    def buttons_of(button)
      BUTTONS.fetch(button) { raise ArgumentError, "unknown button #{button.inspect} (#{BUTTONS.keys.join(', ')})" }
    end

    # @api private
    def press(window, message, button, x, y)
      _, _, _, flag, xbutton = buttons_of(button)
      @held |= flag
      deliver(window, message, (xbutton << 16) | @held | key_flags, x, y)
    end

    # @api private
    def release(window, message, button, x, y)
      _, _, _, flag, xbutton = buttons_of(button)
      @held &= ~flag
      deliver(window, message, (xbutton << 16) | @held | key_flags, x, y)
    end

    # @api private
    def leave_for(window)
      previous = @pointer_window
      @pointer_window = window
      return if previous.nil? || previous == window || !KavroSim.window?(previous)

      KavroSim.post_message(previous, WM_MOUSELEAVE, 0, 0)
      KavroSim.pump(0)
    end

    # @api private
    def deliver(window, message, wparam, x, y)
      KavroSim.post_message(window, message, wparam, pack(x, y))
      KavroSim.pump(0)
    end

    # @api private
    def pack(x, y)
      ((y & 0xFFFF) << 16) | (x & 0xFFFF)
    end
  end

  # The user's actions as functions of KavroSim too: KavroSim.click is
  # Input.click, and so on.
  class << self
    %i[mouse_move mouse_out click button_down button_up wheel menu_command click_tab
       key_down key_up press_key type_text host_handles commands].each do |name|
      define_method(name) { |*args, **opts| Input.public_send(name, *args, **opts) }
    end

    # @!method mouse_move(window, x, y)
    #   The same as {Input.mouse_move}.
    #   @example
    #     KavroSim.mouse_move(viewport, 10, 20)
    # @!method mouse_out
    #   The same as {Input.mouse_out}.
    #   @example
    #     KavroSim.mouse_out
    # @!method click(window, x, y, **options)
    #   The same as {Input.click}.
    #   @example
    #     KavroSim.click(viewport, 10, 20, button: :right)
    # @!method button_down(window, x, y, **options)
    #   The same as {Input.button_down}.
    #   @example
    #     KavroSim.button_down(viewport, 10, 20)
    # @!method button_up(window, x, y, **options)
    #   The same as {Input.button_up}.
    #   @example
    #     KavroSim.button_up(viewport, 10, 20)
    # @!method wheel(window, x, y, delta, **options)
    #   The same as {Input.wheel}.
    #   @example
    #     KavroSim.wheel(viewport, 10, 20, 120)
    # @!method menu_command(window, command = nil)
    #   The same as {Input.menu_command}.
    #   @example
    #     KavroSim.menu_command(main_window, 101)
    # @!method click_tab(tabs, index)
    #   The same as {Input.click_tab}.
    #   @example
    #     Sketchup.active_model.pages.add("Top")
    #     KavroSim.click_tab(scene_tabs, 0)
    # @!method key_down(key, **options)
    #   The same as {Input.key_down}.
    #   @example
    #     KavroSim.key_down("a", repeats: 1)
    # @!method key_up(key)
    #   The same as {Input.key_up}.
    #   @example
    #     KavroSim.key_up("a")
    # @!method press_key(key, **options)
    #   The same as {Input.press_key}.
    #   @example
    #     KavroSim.press_key(:escape)
    # @!method type_text(text)
    #   The same as {Input.type_text}.
    #   @example
    #     KavroSim.type_text("42")
    # @!method host_handles(window, key, command, **options)
    #   The same as {Input.host_handles}.
    #   @example
    #     KavroSim.host_handles(main_window, :f9, 601)
    # @!method commands(window)
    #   The same as {Input.commands}.
    #   @example
    #     KavroSim.commands(main_window)   # => []
    #
    # The same as {Input.keyboard_layout=}.
    # @example
    #   KavroSim.keyboard_layout = :us
    def keyboard_layout=(name)
      Input.keyboard_layout = name
    end
  end
end
