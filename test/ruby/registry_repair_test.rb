# frozen_string_literal: true

# When the host main window is destroyed, the integration's last step
# records the host's status bar as visible in the host's saved bar state.
require "helper"
require "kavro_sim"

class RegistryRepairTest < Minitest::Test
  K = KavroSim
  OLD_HOST = "HKEY_CURRENT_USER/Software/Google/SketchUp8"
  NEW_HOST = "HKEY_CURRENT_USER/Software/SketchUp/SketchUp 2021"

  def dword(value)
    [value].pack("V")
  end

  # Builds a desktop of the version in a fresh process after `seed` ran,
  # closes the host frame, and answers whether the frame is still a window,
  # how many registry keys were left open (nil on real Win32, which keeps no
  # count a test can read), and the value of `report`.
  def close_host(version, seed, report)
    code = <<~RUBY
      require "kavro_sim"
      K = KavroSim
      #{seed}
      d = K::Desktop.build(#{version.to_i <= 12 ? ":older_frame" : ":docking_pane"}, version: "#{version}")
      require "#{KavroTest::EXTENSION}"
      counted = K.capability?(:substitute)
      open_before = K.registry_open_keys if counted
      K.send_message(d.main_window, K::WM_CLOSE, 0, 0)
      left_open = K.registry_open_keys - open_before if counted
      p [K.window?(d.main_window), left_open, #{report}]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    eval(out) # rubocop:disable Security/Eval
  end

  def setup
    teardown
  end

  def teardown
    K.registry_delete_tree(OLD_HOST)
    K.registry_delete_tree(NEW_HOST)
  end

  def test_hosts_up_to_8_mark_the_first_bar_key_of_the_status_bar
    seed = <<~RUBY
      bar = ->(i) { "#{OLD_HOST}/ToolbarsUser-Bar\#{i}" }
      K.registry_write(bar[0], "BarID", K::REG_DWORD, #{dword(59_392).inspect}) # another bar
      K.registry_write(bar[1], "BarID", K::REG_SZ, "59393".encode("UTF-16LE").b) # not a number
      K.registry_write(bar[3], "BarID", K::REG_DWORD, #{dword(59_393).inspect})
      K.registry_write(bar[3], "Visible", K::REG_DWORD, #{dword(0).inspect})
      K.registry_write(bar[7], "BarID", K::REG_DWORD, #{dword(59_393).inspect}) # after the first one
    RUBY
    report = "(0..7).map { |i| K.registry_read(\"#{OLD_HOST}/ToolbarsUser-Bar\#{i}\", 'Visible') }"
    window, left_open, visible = close_host("8.0.16846", seed, report)
    refute window
    # Every key opened on the way was closed again.
    assert_equal 0, left_open unless left_open.nil?
    assert_equal [nil, nil, nil, [K::REG_DWORD, dword(1)], nil, nil, nil, nil], visible
  end

  def test_later_hosts_create_the_pane_key
    window, left_open, values = close_host("21.0.391", "", "K.registry_values('#{NEW_HOST}/Workspace/BasePane-59393')")
    refute window
    assert_equal 0, left_open unless left_open.nil?
    assert_equal [["IsVisible", K::REG_DWORD, dword(1)]], values
  end
end
