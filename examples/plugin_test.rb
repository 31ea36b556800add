# A small plug-in and its own tests, run without SketchUp through the test
# kit: the host is simulated, the extension is the real one.
#
#   ruby -Ibuild -Isim/lib -Iloader examples/plugin_test.rb   (make test runs it)
require "minitest/autorun"
require "kavro_sim/test_kit"

KavroSim::TestKit.start(:docking_pane, version: "22.0.354")

# ---- The plug-in: a "locked model" mode. While it is on, right clicks in
# the view are kept from the host and Edit/Delete does nothing; left clicks
# are counted.
module LockedModel
  EDIT_DELETE = 102

  class Guard
    attr_reader :clicks

    def initialize
      @clicks = 0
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
  end
end

# ---- Its tests.
class LockedModelTest < Minitest::Test
  include KavroSim::TestKit

  def test_right_clicks_never_reach_the_host_and_left_clicks_do
    guard = LockedModel::Guard.new
    clear_received(viewport)
    observing(guard) do
      click(viewport, 40, 50, button: :right)
      click(viewport, 41, 51)
    end
    assert_empty host_received(viewport, :WM_RBUTTONDOWN)
    assert_equal [[1, (51 << 16) | 41]], host_received(viewport, :WM_LBUTTONDOWN)
    assert_equal 1, guard.clicks
  end

  def test_edit_delete_is_stopped_only_while_the_guard_is_on
    clear_received(main_window)
    observing(LockedModel::Guard.new) { menu_command(main_window, LockedModel::EDIT_DELETE) }
    menu_command(main_window, LockedModel::EDIT_DELETE)
    assert_equal [[LockedModel::EDIT_DELETE, 0]], host_received(main_window, :WM_COMMAND)
  end
end
