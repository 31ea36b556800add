# Observer events of KAVRO::Sketchup. This file is documentation only:
# everything in it is a comment (a YARD parse directive), so loading it
# defines nothing.

# @!parse
#   module KAVRO
#     module Sketchup
#       # The events an observer can answer. <b>Documentation only: the
#       # extension defines no such class.</b> An observer is any plain
#       # object, class or module given to {KAVRO::Sketchup.add_observer};
#       # it answers an event by defining a public method of the event's
#       # name taking the event's arguments (+respond_to?+ decides).
#       #
#       # - +swo_+ methods are information; what they return is ignored.
#       # - +swp_+ methods are previews, called before the host handles
#       #   the input: returning the Integer 1 swallows it (the host never
#       #   sees it); any other value (+true+, +nil+, 1.0 too) lets it pass.
#       # - +swo_on_post_+ methods are called with the same arguments about
#       #   10 ms after their event, once the host has handled the message.
#       #
#       # Observers are called in the order they were added; the String
#       # arguments an observer gets are its own. An exception an event method
#       # raises goes to the observer's {#swo_error}; so does a throw, break or
#       # return that would leave it (to a catch or frame around the host's
#       # call), stopped there and given as a RuntimeError such as
#       # "non-local exit (throw) from swo_on_focus". Window, menu, mouse,
#       # scene-tab and bar events are watched only while some observer
#       # answers one of them.
#       #
#       # Keys: a key going down gives {#swp_on_key_down}, each repeat while
#       # it is held {#swp_on_key_extended}, and its release {#swp_on_key_up};
#       # vetoing only the first lets the repeats through. They are reported
#       # while a window of the host has the focus, except F1 and the two
#       # Windows keys, which are reported (and vetoed) whichever program has
#       # the focus.
#       #
#       # Scene tabs: the user's click on a tab gives {#swp_on_page_selected}
#       # (before the host selects the tab's scene; 1 keeps the selection),
#       # while {#swo_on_page_selected} comes when the selection is set, as
#       # +Sketchup::Pages#selected_page=+ and
#       # {KAVRO::Sketchup.activate_scenes_bar_tab} set it.
#       #
#       # @example Keeping F5 and right clicks for a plug-in's own tool
#       #   class MyTool
#       #     def swp_on_key_down(name, _code, _chars)
#       #       name == "f5" ? 1 : nil     # key names are lower case
#       #     end
#       #
#       #     def swp_on_rbutton_down(x, y)
#       #       puts "right click at #{x}, #{y}"
#       #       1                          # the host never sees the press
#       #     end
#       #   end
#       #   KAVRO::Sketchup.add_observer(MyTool.new)
#       #
#       # @example A module as an observer, told of full screen once the host has handled it
#       #   module ScreenWatch
#       #     def self.swo_on_post_switch_full_screen(full_screen)
#       #       puts(full_screen ? "full screen" : "back to the window")
#       #     end
#       #   end
#       #   KAVRO::Sketchup.add_observer(ScreenWatch)
#       #   KAVRO::Sketchup.switch_full_screen(true)
#       class Observer
#         # The observer was added with {KAVRO::Sketchup.add_observer}; sent to it alone.
#         # @return [void]
#         def swo_activate(); end
#
#         # The observer was removed with {KAVRO::Sketchup.remove_observer}; sent to it alone.
#         # @return [void]
#         def swo_deactivate(); end
#
#         # Another event method of this observer raised, or was left by a throw, break or return. Without this method (or when it fails in turn) the message and the first backtrace line are written with $stdout.puts.
#         # @param error [Exception] what the observer's event method raised; a RuntimeError for a non-local exit
#         # @return [void]
#         def swo_error(error); end
#
#         # The host main window is being destroyed: the integration ends after this event.
#         # @return [void]
#         def swo_on_quit(); end
#
#         # The main window was restored.
#         # @return [void]
#         def swo_on_restore(); end
#
#         # Sent about 10 ms after {#swo_on_restore}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_restore(); end
#
#         # The main window was minimized.
#         # @return [void]
#         def swo_on_minimize(); end
#
#         # Sent about 10 ms after {#swo_on_minimize}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_minimize(); end
#
#         # The main window was maximized.
#         # @return [void]
#         def swo_on_maximize(); end
#
#         # Sent about 10 ms after {#swo_on_maximize}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_maximize(); end
#
#         # The main window entered or left full screen.
#         # @param full_screen [Boolean] true when full screen was entered, false when left
#         # @return [void]
#         def swo_on_switch_full_screen(full_screen); end
#
#         # Sent about 10 ms after {#swo_on_switch_full_screen}, with the same arguments, once the host has handled it.
#         # @param full_screen [Boolean] true when full screen was entered, false when left
#         # @return [void]
#         def swo_on_post_switch_full_screen(full_screen); end
#
#         # The main window's menu bar was attached or detached.
#         # @param attached [Boolean] true when a menu bar was attached, false when detached
#         # @return [void]
#         def swo_on_menu_bar_changed(attached); end
#
#         # Sent about 10 ms after {#swo_on_menu_bar_changed}, with the same arguments, once the host has handled it.
#         # @param attached [Boolean] true when a menu bar was attached, false when detached
#         # @return [void]
#         def swo_on_post_menu_bar_changed(attached); end
#
#         # A menu loop started (a menu opened).
#         # @return [void]
#         def swo_on_enter_menu(); end
#
#         # Sent about 10 ms after {#swo_on_enter_menu}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_enter_menu(); end
#
#         # The menu loop ended.
#         # @return [void]
#         def swo_on_exit_menu(); end
#
#         # Sent about 10 ms after {#swo_on_exit_menu}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_exit_menu(); end
#
#         # The main window's caption changed.
#         # @param caption [String] the new caption
#         # @return [void]
#         def swo_on_caption_changed(caption); end
#
#         # Sent about 10 ms after {#swo_on_caption_changed}, with the same arguments, once the host has handled it.
#         # @param caption [String] the new caption
#         # @return [void]
#         def swo_on_post_caption_changed(caption); end
#
#         # The main window was activated.
#         # @return [void]
#         def swo_on_focus(); end
#
#         # Sent about 10 ms after {#swo_on_focus}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_focus(); end
#
#         # The main window was deactivated.
#         # @return [void]
#         def swo_on_blur(); end
#
#         # Sent about 10 ms after {#swo_on_blur}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_blur(); end
#
#         # The user started moving or sizing the main window; its rectangle.
#         # @param x [Integer] left, screen coordinates
#         # @param y [Integer] top, screen coordinates
#         # @param width [Integer]
#         # @param height [Integer]
#         # @return [void]
#         def swo_on_enter_size_move(x, y, width, height); end
#
#         # Sent about 10 ms after {#swo_on_enter_size_move}, with the same arguments, once the host has handled it.
#         # @param x [Integer] left, screen coordinates
#         # @param y [Integer] top, screen coordinates
#         # @param width [Integer]
#         # @param height [Integer]
#         # @return [void]
#         def swo_on_post_enter_size_move(x, y, width, height); end
#
#         # The user finished moving or sizing the main window; its rectangle.
#         # @param x [Integer] left, screen coordinates
#         # @param y [Integer] top, screen coordinates
#         # @param width [Integer]
#         # @param height [Integer]
#         # @return [void]
#         def swo_on_exit_size_move(x, y, width, height); end
#
#         # Sent about 10 ms after {#swo_on_exit_size_move}, with the same arguments, once the host has handled it.
#         # @param x [Integer] left, screen coordinates
#         # @param y [Integer] top, screen coordinates
#         # @param width [Integer]
#         # @param height [Integer]
#         # @return [void]
#         def swo_on_post_exit_size_move(x, y, width, height); end
#
#         # The main window is being moved or sized; the rectangle being dragged.
#         # @param x [Integer] left, screen coordinates
#         # @param y [Integer] top, screen coordinates
#         # @param width [Integer]
#         # @param height [Integer]
#         # @return [void]
#         def swo_on_size_move(x, y, width, height); end
#
#         # Sent about 10 ms after {#swo_on_size_move}, with the same arguments, once the host has handled it.
#         # @param x [Integer] left, screen coordinates
#         # @param y [Integer] top, screen coordinates
#         # @param width [Integer]
#         # @param height [Integer]
#         # @return [void]
#         def swo_on_post_size_move(x, y, width, height); end
#
#         # Another host process sent this one a user message.
#         # @param sender [Integer] the sending host's main window
#         # @param id [Integer] the message id, 0 to 4095
#         # @param value [Object] the value sent
#         # @return [void]
#         def swo_on_user_message(sender, id, value); end
#
#         # The main window is about to carry out a menu or toolbar command.
#         # @param command [Integer] the command id
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_command(command); end
#
#         # The viewport's border was shown or hidden.
#         # @param border [Boolean] true when the viewport gained its client edge, false when it lost it
#         # @return [void]
#         def swo_on_viewport_border_changed(border); end
#
#         # Sent about 10 ms after {#swo_on_viewport_border_changed}, with the same arguments, once the host has handled it.
#         # @param border [Boolean] true when the viewport gained its client edge, false when it lost it
#         # @return [void]
#         def swo_on_post_viewport_border_changed(border); end
#
#         # The viewport changed size.
#         # @param width [Integer] client width
#         # @param height [Integer] client height
#         # @return [void]
#         def swo_on_viewport_size(width, height); end
#
#         # Sent about 10 ms after {#swo_on_viewport_size}, with the same arguments, once the host has handled it.
#         # @param width [Integer] client width
#         # @param height [Integer] client height
#         # @return [void]
#         def swo_on_post_viewport_size(width, height); end
#
#         # The left button was pressed in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_lbutton_down(x, y); end
#
#         # The left button was released in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_lbutton_up(x, y); end
#
#         # The left button was double-clicked in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_lbutton_double_click(x, y); end
#
#         # The right button was pressed in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_rbutton_down(x, y); end
#
#         # The right button was released in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_rbutton_up(x, y); end
#
#         # The right button was double-clicked in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_rbutton_double_click(x, y); end
#
#         # The middle button was pressed in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mbutton_down(x, y); end
#
#         # The middle button was released in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mbutton_up(x, y); end
#
#         # The middle button was double-clicked in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mbutton_double_click(x, y); end
#
#         # Extra button 1 was pressed in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_xbutton1_down(x, y); end
#
#         # Extra button 1 was released in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_xbutton1_up(x, y); end
#
#         # Extra button 1 was double-clicked in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_xbutton1_double_click(x, y); end
#
#         # Extra button 2 was pressed in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_xbutton2_down(x, y); end
#
#         # Extra button 2 was released in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_xbutton2_up(x, y); end
#
#         # Extra button 2 was double-clicked in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_xbutton2_double_click(x, y); end
#
#         # The mouse wheel turned over the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @param direction [Integer] 1 or -1
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mouse_wheel_rotate(x, y, direction); end
#
#         # The mouse wheel tilted over the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @param direction [Integer] 1 or -1
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mouse_wheel_tilt(x, y, direction); end
#
#         # The pointer entered the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mouse_enter(x, y); end
#
#         # The pointer left the viewport (its last position there).
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mouse_leave(x, y); end
#
#         # The pointer moved in the viewport.
#         # @param x [Integer] viewport client x
#         # @param y [Integer] viewport client y
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_mouse_move(x, y); end
#
#         # The scene tabs got their first tab.
#         # @return [void]
#         def swo_on_scenes_bar_filled(); end
#
#         # Sent about 10 ms after {#swo_on_scenes_bar_filled}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_scenes_bar_filled(); end
#
#         # The scene tabs lost their last tab.
#         # @return [void]
#         def swo_on_scenes_bar_emptied(); end
#
#         # Sent about 10 ms after {#swo_on_scenes_bar_emptied}, with the same arguments, once the host has handled it.
#         # @return [void]
#         def swo_on_post_scenes_bar_emptied(); end
#
#         # The host set the selected scene tab (by message: +Sketchup::Pages#selected_page=+,
#         # {KAVRO::Sketchup.activate_scenes_bar_tab}); a user's click on a tab gives {#swp_on_page_selected}.
#         # @param from [Sketchup::Page, nil] the page selected before (nil for none)
#         # @param to [Sketchup::Page, nil] the page to be selected
#         # @param from_index [Integer] its tab index (-1 for none)
#         # @param to_index [Integer] its tab index
#         # @return [void]
#         def swo_on_page_selected(from, to, from_index, to_index); end
#
#         # The user clicked a scene tab, before the host selects it; 1 keeps the selection (the button's
#         # release is swallowed too).
#         # @param from [Sketchup::Page, nil] the page selected before (nil for none)
#         # @param to [Sketchup::Page, nil] the page to be selected
#         # @param from_index [Integer] its tab index (-1 for none)
#         # @param to_index [Integer] its tab index
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_page_selected(from, to, from_index, to_index); end
#
#         # The status bar was shown or hidden.
#         # @param shown [Boolean] true when shown, false when hidden
#         # @return [void]
#         def swo_on_status_bar_visibility_changed(shown); end
#
#         # Sent about 10 ms after {#swo_on_status_bar_visibility_changed}, with the same arguments, once the host has handled it.
#         # @param shown [Boolean] true when shown, false when hidden
#         # @return [void]
#         def swo_on_post_status_bar_visibility_changed(shown); end
#
#         # The scenes bar was shown or hidden.
#         # @param shown [Boolean] true when shown, false when hidden
#         # @return [void]
#         def swo_on_scenes_bar_visibility_changed(shown); end
#
#         # Sent about 10 ms after {#swo_on_scenes_bar_visibility_changed}, with the same arguments, once the host has handled it.
#         # @param shown [Boolean] true when shown, false when hidden
#         # @return [void]
#         def swo_on_post_scenes_bar_visibility_changed(shown); end
#
#         # A toolbar container was shown or hidden.
#         # @param container [Integer] 1 top, 2 bottom, 3 left, 4 right
#         # @param shown [Boolean] true when shown, false when hidden
#         # @return [void]
#         def swo_on_toolbar_container_visibility_changed(container, shown); end
#
#         # Sent about 10 ms after {#swo_on_toolbar_container_visibility_changed}, with the same arguments, once the host has handled it.
#         # @param container [Integer] 1 top, 2 bottom, 3 left, 4 right
#         # @param shown [Boolean] true when shown, false when hidden
#         # @return [void]
#         def swo_on_post_toolbar_container_visibility_changed(container, shown); end
#
#         # A toolbar container got its first toolbar.
#         # @param container [Integer] 1 top, 2 bottom, 3 left, 4 right
#         # @return [void]
#         def swo_on_toolbar_container_filled(container); end
#
#         # Sent right after {#swo_on_toolbar_container_filled}, with the same arguments.
#         # @param container [Integer] 1 top, 2 bottom, 3 left, 4 right
#         # @return [void]
#         def swo_on_post_toolbar_container_filled(container); end
#
#         # A toolbar container lost its last toolbar.
#         # @param container [Integer] 1 top, 2 bottom, 3 left, 4 right
#         # @return [void]
#         def swo_on_toolbar_container_emptied(container); end
#
#         # Sent right after {#swo_on_toolbar_container_emptied}, with the same arguments.
#         # @param container [Integer] 1 top, 2 bottom, 3 left, 4 right
#         # @return [void]
#         def swo_on_post_toolbar_container_emptied(container); end
#
#         # A key went down while a host window has the focus (F1 and the Windows keys: whichever program has
#         # it). Its repeats while it is held come as {#swp_on_key_extended}.
#         # @param key [String, Integer] the key's name, or its code when it has none
#         # @param code [Integer] the virtual-key code
#         # @param chars [String, nil] the characters the key types, nil for none
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_key_down(key, code, chars); end
#
#         # A key was released while a host window has the focus (F1 and the Windows keys: whichever program
#         # has it).
#         # @param key [String, Integer] the key's name, or its code when it has none
#         # @param code [Integer] the virtual-key code
#         # @param chars [String, nil] the characters the key types, nil for none
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_key_up(key, code, chars); end
#
#         # A key held down repeated: each repeat after its {#swp_on_key_down}. A veto swallows this repeat
#         # only; vetoing only {#swp_on_key_down} lets the repeats through.
#         # @param key [String, Integer] the key's name, or its code when it has none
#         # @param code [Integer] the virtual-key code
#         # @param chars [String, nil] the characters the key types, nil for none
#         # @return [Integer, Object] 1 to swallow the input, anything else to let it pass
#         def swp_on_key_extended(key, code, chars); end
#       end
#     end
#   end
