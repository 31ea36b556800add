# frozen_string_literal: true

# The host's keyboard shortcuts while its menu bar is detached: the table
# built from the host's shortcut list, its translations and the menu bar's
# paths, and the command sent once, unless the host ran it itself.
#
# The host is of major version 13, whose translations are read back the
# same way as on every later one.
require "helper"
require "kavro_sim"

class MenuShortcutsTest < Minitest::Test
  MENU = [["&File", [["&New\tCtrl+N", 101], ["&Save\tCtrl+S", 102], [nil], ["E&xport", [["&PNG...", 110]]],
                     ["&Print\tCtrl+P", 0x10067]]],
          ["&Edit", [["&Undo\tCtrl+Z", 201], ["Zoom &In\tCtrl++", 202], ["&Delete\tDel", 203]]]].freeze
  DESKTOP = KavroSim::Desktop.build(:docking_pane, version: "13.0.4812", menu: MENU)
  require KavroTest::EXTENSION
  K = KavroSim
  S = KAVRO::Sketchup

  def main
    DESKTOP.main_window
  end

  def setup
    K.activate(main)
    KavroSim::Host.set_strings("Localizable.strings", {})
  end

  def teardown
    K.set_menu(main, DESKTOP.menu_bar)
    KavroSim::Host.shortcuts = []
  end

  # The menu bar goes away (the table is built then); the block's keys are
  # pressed; answers the commands that reached the host frame, after the
  # time the host is given to run a command itself.
  def commands_with_bar_detached(shortcuts)
    KavroSim::Host.shortcuts = shortcuts
    K.set_menu(main, nil)
    K.clear_messages(main)
    yield
    K.pump(K.capability?(:virtual_clock) ? 11 : 60)
    K.commands(main)
  end

  def test_a_shortcut_runs_its_command_once_while_the_menu_bar_is_detached
    sent = commands_with_bar_detached(["Ctrl+S\tFile/Save"]) do
      K.press_key("S".ord, ctrl: true)
      K.press_key("S".ord) # without Ctrl: no shortcut
    end
    assert_equal [102], sent

    # The host runs the command itself within the time it is given: it runs once.
    K.host_handles(main, "S".ord, 102, ctrl: true)
    K.clear_messages(main)
    K.press_key("S".ord, ctrl: true)
    K.pump(K.capability?(:virtual_clock) ? 11 : 60)
    assert_equal [102], K.commands(main)
  ensure
    K.host_handles(main, "S".ord, nil, ctrl: true)
  end

  # WM_COMMAND carries the low word of a command: a command whose id needs
  # more than 16 bits is known as run by the host from that word, and so
  # runs once.
  def test_a_command_beyond_16_bits_is_known_by_its_low_word
    K.host_handles(main, "P".ord, 0x67, ctrl: true)
    sent = commands_with_bar_detached(["Ctrl+P\tFile/Print"]) { K.press_key("P".ord, ctrl: true) }
    assert_equal [0x67], sent
  ensure
    K.host_handles(main, "P".ord, nil, ctrl: true)
  end

  def test_with_the_menu_bar_attached_the_keys_are_the_hosts_alone
    KavroSim::Host.shortcuts = ["Ctrl+S\tFile/Save"]
    K.set_menu(main, nil)
    K.set_menu(main, DESKTOP.menu_bar)
    K.clear_messages(main)
    K.press_key("S".ord, ctrl: true)
    K.pump(K.capability?(:virtual_clock) ? 11 : 60)
    assert_empty K.commands(main)
  end

  def test_key_texts_name_modifiers_keys_and_characters
    shortcuts = ["Ctrl+Shift+N\tFile/New", "Ctrl++\tEdit/Zoom In", "Delete\tEdit/Delete", "Alt+Z\tEdit/Undo"]
    # Keys that follow each other at once: each command is sent, in order.
    sent = commands_with_bar_detached(shortcuts) do
      K.press_key("N".ord, ctrl: true) # Shift is part of the combination
      K.press_key("N".ord, ctrl: true, shift: true)
      K.press_key(K::VK_OEM_PLUS, ctrl: true)
      K.press_key(K::VK_DELETE)
    end
    assert_equal [101, 202, 203], sent
  end

  def test_the_hosts_names_of_keys_are_translated_back
    KavroSim::Host.set_strings("Localizable.strings", "Ctrl" => "Strg", "Shift" => "Umschalt", "File" => "Datei")
    sent = commands_with_bar_detached(["Strg+Umschalt+Z\tEdit/Undo"]) do
      K.press_key("Z".ord, ctrl: true, shift: true)
    end
    assert_equal [201], sent
  end

  def test_entries_that_name_no_command_or_cannot_be_read_are_skipped
    KavroSim::Host.set_strings("Localizable.strings", "Ctrl" => "Strg", nil => "Nil", "Shift" => :umschalt,
                                                      :alt => "Alt")
    shortcuts = [nil, 42, "Ctrl+E\tFile/Export", "Ctrl+P", "Ctrl+W\tFile/Nowhere", "Strg+Alt+U\tEdit/Undo",
                 "Ctrl+N\tFile/New", "\xFF+X\tFile/New".b.force_encoding("UTF-8")]
    sent = commands_with_bar_detached(shortcuts) do
      K.press_key("E".ord, ctrl: true) # a submenu: no command to send
      K.press_key("W".ord, ctrl: true)
      K.press_key("N".ord, ctrl: true)
    end
    assert_equal [101], sent
  end

  def test_the_table_is_built_as_the_bar_goes_away
    KavroSim::Host.shortcuts = ["Ctrl+N\tFile/New"]
    K.set_menu(main, nil)
    KavroSim::Host.shortcuts = ["Ctrl+S\tFile/Save"] # read only when the bar goes away again
    K.clear_messages(main)
    K.press_key("N".ord, ctrl: true)
    K.press_key("S".ord, ctrl: true)
    K.pump(K.capability?(:virtual_clock) ? 11 : 60)
    assert_equal [101], K.commands(main)
  end
end
