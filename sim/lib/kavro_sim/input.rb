# frozen_string_literal: true

module KavroSim
  # What a user does with the mouse and the menus, as the messages the
  # system delivers to the host's windows. Positions are in the window's
  # client coordinates. Input messages are posted and the loop is run, as
  # input arrives; the host tracks the mouse in its windows, so a window the
  # pointer leaves hears WM_MOUSELEAVE.
  #
  #   KavroSim.mouse_move(viewport, 10, 20)
  #   KavroSim.click(viewport, 10, 20, button: :right)
  #   KavroSim.wheel(viewport, 10, 20, -120)
  #   KavroSim.menu_command(main_window, 101)
  module Input
    BUTTONS = {
      left: [0x0201, 0x0202, 0x0203, 0x0001, 0],  # down, up, double click, MK_ flag, XBUTTON
      right: [0x0204, 0x0205, 0x0206, 0x0002, 0],
      middle: [0x0207, 0x0208, 0x0209, 0x0010, 0],
      x1: [0x020B, 0x020C, 0x020D, 0x0020, 1],
      x2: [0x020B, 0x020C, 0x020D, 0x0040, 2],
    }.freeze
    WM_MOUSEMOVE = 0x0200
    WM_MOUSEWHEEL = 0x020A
    WM_MOUSEHWHEEL = 0x020E
    WM_MOUSELEAVE = 0x02A3
    WM_COMMAND = 0x0111
    WM_INITMENU = 0x0116
    WM_ENTERMENULOOP = 0x0211
    WM_EXITMENULOOP = 0x0212

    @pointer_window = nil
    @held = 0

    module_function

    # The pointer moves to (x, y) of the window.
    def mouse_move(window, x, y)
      leave_for(window)
      deliver(window, WM_MOUSEMOVE, @held, x, y)
    end

    # The pointer leaves the host's windows.
    def mouse_out
      leave_for(nil)
    end

    # A press and release at (x, y); double: true clicks twice, the second
    # press arriving as a double click.
    def click(window, x, y, button: :left, double: false)
      down, up, dbl, = buttons_of(button)
      mouse_move(window, x, y)
      press(window, down, button, x, y)
      release(window, up, button, x, y)
      return unless double

      press(window, dbl, button, x, y)
      release(window, up, button, x, y)
    end

    def button_down(window, x, y, button: :left)
      mouse_move(window, x, y)
      press(window, buttons_of(button)[0], button, x, y)
    end

    def button_up(window, x, y, button: :left)
      release(window, buttons_of(button)[1], button, x, y)
    end

    # The wheel turned by delta (120 a notch; negative towards the user) with
    # the pointer at (x, y); horizontal: true tilts it. Wheel messages carry
    # screen coordinates.
    def wheel(window, x, y, delta, horizontal: false)
      mouse_move(window, x, y)
      sx, sy = KavroSim.client_to_screen(window, x, y)
      wparam = ((delta & 0xFFFF) << 16) | @held
      KavroSim.post_message(window, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wparam, pack(sx, sy))
      KavroSim.pump(0)
    end

    # The user opens the window's menu bar and closes it again, choosing the
    # command when one is given (it arrives after the loop ends).
    def menu_command(window, command = nil)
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
    def click_tab(tabs, index)
      left, top, right, bottom = KavroSim.tab_rect(tabs, index) || raise(ArgumentError, "no tab #{index}")
      click(tabs, (left + right) / 2, (top + bottom) / 2)
      Host.scene_tab_clicked if tabs == Host.scene_tabs
    end

    def buttons_of(button)
      BUTTONS.fetch(button) { raise ArgumentError, "unknown button #{button.inspect} (#{BUTTONS.keys.join(', ')})" }
    end

    def press(window, message, button, x, y)
      _, _, _, flag, xbutton = buttons_of(button)
      @held |= flag
      deliver(window, message, (xbutton << 16) | @held, x, y)
    end

    def release(window, message, button, x, y)
      _, _, _, flag, xbutton = buttons_of(button)
      @held &= ~flag
      deliver(window, message, (xbutton << 16) | @held, x, y)
    end

    def leave_for(window)
      previous = @pointer_window
      @pointer_window = window
      return if previous.nil? || previous == window || !KavroSim.window?(previous)

      KavroSim.post_message(previous, WM_MOUSELEAVE, 0, 0)
      KavroSim.pump(0)
    end

    def deliver(window, message, wparam, x, y)
      KavroSim.post_message(window, message, wparam, pack(x, y))
      KavroSim.pump(0)
    end

    def pack(x, y)
      ((y & 0xFFFF) << 16) | (x & 0xFFFF)
    end

    # ---- The keyboard
    #
    # Keys are real input (SendInput): they pass the keyboard hooks and reach
    # the window with the keyboard focus, the focus window of the foreground
    # window (KavroSim.activate). Keys are virtual-key codes (KavroSim::VK_*,
    # or the code of a letter or digit: "A".ord).
    #
    #   KavroSim.press_key("S".ord, ctrl: true)
    #   KavroSim.key_down("A".ord, repeats: 2)   # held: a press and two repeats
    #   KavroSim.key_up("A".ord)
    #   KavroSim.type_text("Hello")
    #   KavroSim.keyboard_layout = :us_international
    #   KavroSim.commands(main_window)           # => [102, ...]

    MODIFIERS = [[:ctrl, 0x11, 1], [:alt, 0x12, 2], [:shift, 0x10, 4]].freeze

    # The key goes down, and repeats: more times while it is held.
    def key_down(key, repeats: 0)
      (repeats + 1).times { KavroSim.send_key(key) }
      settle
    end

    def key_up(key)
      KavroSim.send_key(key, true)
      settle
    end

    # The key pressed and released with the modifiers held around it.
    def press_key(key, ctrl: false, alt: false, shift: false)
      held = { ctrl: ctrl, alt: alt, shift: shift }
      MODIFIERS.each { |name, vk, _| KavroSim.send_key(vk) if held[name] }
      KavroSim.send_key(key)
      KavroSim.send_key(key, true)
      MODIFIERS.reverse_each { |name, vk, _| KavroSim.send_key(vk, true) if held[name] }
      settle
    end

    def type_text(text)
      KavroSim.send_text(text)
      settle
    end

    def keyboard_layout=(name)
      raise ArgumentError, "the #{name.inspect} layout cannot be used here" unless KavroSim.set_keyboard_layout(name)
    end

    # The window handles the key itself, as the host does with its own
    # accelerators: the command goes to its top-level window as the key goes
    # down. A command of nil removes it.
    def host_handles(window, key, command, ctrl: false, alt: false, shift: false)
      held = { ctrl: ctrl, alt: alt, shift: shift }
      modifiers = MODIFIERS.sum { |name, _, bit| held[name] ? bit : 0 }
      KavroSim.host_shortcut(window, key, command || 0, modifiers)
    end

    # The command ids of the WM_COMMAND messages that reached the window's
    # own procedure, oldest first (KavroSim.clear_messages starts afresh).
    def commands(window)
      KavroSim.messages(window).select { |m, *| m == WM_COMMAND }.map { |_, wp, _| wp & 0xFFFF }
    end

    # Input reaches the queue at once on the substitute; real Win32 takes a
    # little while.
    def settle
      KavroSim.pump(KavroSim.capability?(:virtual_clock) ? 0 : 40)
    end
  end

  class << self
    %i[mouse_move mouse_out click button_down button_up wheel menu_command click_tab
       key_down key_up press_key type_text host_handles commands].each do |name|
      define_method(name) { |*args, **opts| Input.public_send(name, *args, **opts) }
    end

    def keyboard_layout=(name)
      Input.keyboard_layout = name
    end
  end
end
