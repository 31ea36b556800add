# A small plug-in and its own tests, run without SketchUp through the test
# kit: the host is simulated, the extension is the real one, loaded the way
# the host would load it (a 2022 host gets the reduced build).
#
#   ruby -Ibuild -Isim/lib -Iloader examples/plugin_test.rb   (make test runs it)
require "minitest/autorun"
require "kavro_sim/test_kit"

KavroSim::TestKit.start(:docking_pane, version: "22.0.354")

# ---- The plug-in: a "locked model" mode. While it is on, right clicks in
# the view are kept from the host, Edit/Delete does nothing, and F5 is kept
# for the plug-in; left clicks are counted. Its lock state is kept in the
# registry, and a repeating timer reminds the user every second.
module LockedModel
  EDIT_DELETE = 102
  SETTING = "Locked Model/locked"

  class Guard
    attr_reader :clicks, :reminders

    def initialize
      @clicks = 0
      @reminders = 0
    end

    def swp_on_lbutton_down(_x, _y)
      @clicks += 1
      nil
    end

    def swp_on_rbutton_down(_x, _y)
      1
    end

    def swp_on_rbutton_up(_x, _y)
      1
    end

    def swp_on_command(id)
      id == EDIT_DELETE ? 1 : nil
    end

    def swp_on_key_down(name, _code, _chars)
      name == "f5" ? 1 : nil
    end

    # Turns the lock on: remembered in the registry, with a reminder every second.
    def lock
      KAVRO::Registry.write(SETTING, 1)
      @timer = KAVRO::Timer.start(1000, true) { @reminders += 1 }
    end

    def locked?
      KAVRO::Registry.read(SETTING) == 1
    end
  end
end

# ---- Its tests.
class LockedModelTest < Minitest::Test
  include KavroSim::TestKit

  def test_right_clicks_never_reach_the_host_and_left_clicks_do
    guard = LockedModel::Guard.new
    observing(guard) do
      click(viewport, 40, 50, button: :right)
      click(viewport, 41, 51)
    end
    assert_empty host_received(viewport, :WM_RBUTTONDOWN)
    assert_equal [[1, (51 << 16) | 41]], host_received(viewport, :WM_LBUTTONDOWN)
    assert_equal 1, guard.clicks
  end

  def test_edit_delete_is_stopped_only_while_the_guard_is_on
    observing(LockedModel::Guard.new) { menu_command(LockedModel::EDIT_DELETE) }
    menu_command(LockedModel::EDIT_DELETE)
    assert_equal [LockedModel::EDIT_DELETE], host_commands
  end

  # Whichever host window has the focus: a click on a scene tab gives it to
  # the tab control.
  def test_f5_is_kept_for_the_plugin_wherever_the_focus_is
    set_up_pages("Front", "Top")
    click_tab(0)
    observing(LockedModel::Guard.new) do
      press_key(:f5)
      press_key(:f6)
    end
    assert_equal [KavroSim::VK_F5 + 1], host_received_keys
  end

  def test_the_lock_is_remembered_and_reminds_every_second
    guard = LockedModel::Guard.new
    refute guard.locked?
    guard.lock
    run_loop(3100) if KavroSim.capability?(:virtual_clock)
    run_loop(2500) unless KavroSim.capability?(:virtual_clock)
    assert guard.locked?
    assert_operator guard.reminders, :>=, 2
  end

  # The reset between tests took the setting of the test above away.
  def test_every_test_starts_unlocked
    refute LockedModel::Guard.new.locked?
  end
end
