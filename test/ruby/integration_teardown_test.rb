# frozen_string_literal: true

# The end of the integration: the host main window is destroyed.
require "observer_support"

class IntegrationTeardownTest < Minitest::Test
  include ObserverSupport

  def test_destroying_the_host_frame_ends_the_integration_once
    quit = Recorder.new(:swo_on_quit, :swp_on_lbutton_down, :swo_on_scenes_bar_filled)
    S.add_observer(quit)
    K.send_message(main, K::WM_CLOSE, 0, 0)
    assert_equal [[:swo_on_quit]], quit.log
    refute K.window?(main)

    # Nothing is registered or removed any more; nothing is called.
    late = Recorder.new(:swo_activate)
    assert_equal false, S.add_observer(late)
    assert_equal false, S.remove_observer(quit)
    assert_empty late.log
    assert_raises(TypeError) { S.add_observer(42) }
    assert_equal [[:swo_on_quit]], quit.log
  end
end
