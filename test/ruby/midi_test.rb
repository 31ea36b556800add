# frozen_string_literal: true

# KAVRO::MIDI seen from a plug-in. The paths without a device run on both
# legs; the devices, and the messages they log, are the Win32 substitute's.
require "helper"
require "kavro_sim"
require "kavrolib32_win64"

class MidiTest < Minitest::Test
  M = KAVRO::MIDI
  K = KavroSim
  MMSYSERR_INVALHANDLE = 5

  def setup
    M.close_device
    K.midi_devices = [] if devices_configurable?
    KavroSim::Host.reset!
  end

  def teardown
    M.close_device
  end

  def devices_configurable?
    return @configurable unless @configurable.nil?

    @configurable = begin
      K.midi_devices = []
      true
    rescue NotImplementedError
      false
    end
  end

  # Sets up the substitute's devices and opens the first that opens.
  def with_devices(devices = [{}], open: true)
    skip "Wine has no MIDI output device here, and real Win32 has no simulated ones" unless devices_configurable?
    K.midi_devices = devices
    assert M.open_device, "a device opens" if open
  end

  def log(device = 0)
    K.midi_log(device)
  end

  def test_registered_functions_and_counts
    counts = {
      open_device: 0, close_device: 0, is_device_open?: 0, get_device_handle: 0, reset: 0, get_volume: 0,
      set_volume: -1, out_message: -1, play_note: -1, stop_note: 1, play_note2: 3, stop_note2: 3,
      change_channel_instrument: 2, change_channel_controller: 3, change_channel_volume: 2,
      change_channel_stereo_pan: 2, change_channel_expression: 2, sustain_channel_pedal: 2,
      reset_channel_controllers: 1, change_channel_position: 3, set_note_position: 3
    }
    assert_equal counts.keys.sort, (M.singleton_methods(false) & counts.keys).sort
    counts.each { |name, n| assert_equal n, M.method(name).arity, name.to_s }
  end

  def test_without_a_device_every_function_fails_quietly
    refute M.open_device, "no device to open"
    refute M.is_device_open?
    assert_nil M.get_device_handle
    refute M.close_device
    refute M.reset
    assert_nil M.get_volume
    refute M.set_volume(0.5)
    assert_equal MMSYSERR_INVALHANDLE, M.out_message(0x90, 60, 100)
    assert_nil M.play_note(1, 60)
    refute M.stop_note(0x3C00)
    refute M.play_note2(0, 60, 100)
    refute M.stop_note2(0, 60, 0)
    refute M.change_channel_instrument(0, 5)
    refute M.change_channel_controller(0, 7, 100)
    refute M.change_channel_volume(0, 100)
    refute M.change_channel_stereo_pan(0, 64)
    refute M.change_channel_expression(0, 64)
    refute M.sustain_channel_pedal(0, true)
    refute M.reset_channel_controllers(0)
    refute M.change_channel_position(0, [10, 0, 0], 100)
    refute M.set_note_position(0x3C00, [10, 0, 0], 100)
  end

  def test_argument_errors
    {
      -> { M.set_volume } => [ArgumentError, "Wrong number of arguments! Expected 1..2 arguments."],
      -> { M.set_volume(1, 1, 1) } => [ArgumentError, "Wrong number of arguments! Expected 1..2 arguments."],
      -> { M.out_message } => [ArgumentError, "Wrong number of arguments! Expected 1..3 arguments."],
      -> { M.out_message(1, 2, 3, 4) } => [ArgumentError, "Wrong number of arguments! Expected 1..3 arguments."],
      -> { M.play_note(1) } => [ArgumentError, "Wrong number of arguments! Expected 2..4 arguments."],
      -> { M.play_note(1, 2, 3, 4, 5) } => [ArgumentError, "Wrong number of arguments! Expected 2..4 arguments."],
      -> { M.play_note(1, "") } => [TypeError, nil],
      -> { M.play_note2(nil, 60, 1) } => [TypeError, nil],
      -> { M.set_volume(Object.new) } => [NoMethodError, nil],
      -> { M.change_channel_position(0, [0, 0, 0], Object.new) } => [NoMethodError, nil]
    }.each do |call, (error, message)|
      e = assert_raises(error) { call.call }
      assert_equal message, e.message if message
    end
  end

  def test_open_takes_the_first_device_that_opens_and_keeps_it
    with_devices([{ open: :busy }, { open: :fails }, {}], open: false)
    assert M.open_device
    handle = M.get_device_handle
    assert_kind_of Integer, handle
    assert M.is_device_open?
    refute M.open_device, "already open"
    assert_equal handle, M.get_device_handle
    assert_equal [false, false, true], (0..2).map { |i| K.midi_device(i)[:open] }

    assert M.reset
    assert_equal 1, K.midi_device(2)[:resets]
    assert M.close_device
    refute M.is_device_open?
    assert_nil M.get_device_handle
    refute K.midi_device(2)[:open]
    refute M.close_device, "nothing left to close"
  end

  def test_no_device_opens_when_none_will
    with_devices([{ open: :busy }], open: false)
    refute M.open_device
    assert_nil M.get_device_handle
  end

  def test_notes_go_out_byte_for_byte
    with_devices
    id = M.play_note(200, 60)
    assert_equal 60 << 8 | 127 << 16, id, "program 200 is lowered to 127"
    assert_equal [0x7FC0, 0x7F3C90], log
    K.clear_midi_log(0)

    assert M.stop_note(id)
    assert_equal [0x7FC0, 0x3C80], log, "program change on channel 0, then note off with velocity 0"
    K.clear_midi_log(0)

    assert_equal 65 << 8 | 3 << 16 | 2, M.play_note(3, "A", 2, 90), "a String gives its first byte"
    assert_equal [0x03C2, 0x5A4192], log
    K.clear_midi_log(0)

    # Channel 200 becomes 15; note 300 keeps its low 8 bits (44); velocity 255 becomes 127.
    assert M.play_note2(200, 300, 255)
    assert M.stop_note2(3, 60, 64)
    assert M.change_channel_instrument(1, 130)
    assert_equal [0x7F2C9F, 0x403C83, 0x7FC1], log
  end

  def test_out_message_sends_its_bytes_unchanged
    with_devices
    assert_equal 0, M.out_message(0x90, 60, 100)
    assert_equal 0, M.out_message(0xFE)
    assert_equal 0, M.out_message("\xF8".b, 300)
    assert_equal [0x643C90, 0xFE, 0x2CF8], log
  end

  def test_controllers
    with_devices
    [
      [-> { M.change_channel_controller(2, 91, 200) }, 0x7F5BB2],
      [-> { M.change_channel_volume(0, 100) }, 0x6407B0],
      [-> { M.change_channel_stereo_pan(1, 0) }, 0x000AB1],
      [-> { M.change_channel_expression(15, 127) }, 0x7F0BBF],
      [-> { M.sustain_channel_pedal(0, true) }, 0x7F40B0],
      [-> { M.sustain_channel_pedal(0, nil) }, 0x0040B0],
      [-> { M.reset_channel_controllers(20) }, 0x0079BF]
    ].each do |call, message|
      K.clear_midi_log(0)
      assert call.call
      assert_equal [message], log, format("0x%06X", message)
    end
  end

  def test_volume_with_and_without_a_control
    with_devices([{}, { volume: :none }], open: false)
    assert M.open_device
    assert_equal [1.0, 1.0], M.get_volume
    assert M.set_volume(0.5)
    assert_equal 0x7FFF7FFF, K.midi_device(0)[:volume]
    assert M.set_volume(2, -1)
    assert_equal 0x0000FFFF, K.midi_device(0)[:volume], "left 65535, right 0"
    assert_equal [1.0, 0.0], M.get_volume
    assert M.set_volume(Float::NAN, "0.25")
    assert_equal 0x3FFF0000, K.midi_device(0)[:volume]

    # Closed, there is no device to ask: winmm would take the null handle
    # for device 0.
    M.close_device
    assert_nil M.get_volume
    refute M.set_volume(0.25)
    assert_equal 0x3FFF0000, K.midi_device(0)[:volume]

    K.midi_devices = [{ volume: :none }]
    assert M.open_device
    assert_nil M.get_volume
    refute M.set_volume(0.5)
  end

  # A camera at the origin looking along x, with z up: screen right is -y.
  def look_along_x
    view = Sketchup.active_model.active_view
    view.camera = Sketchup::Camera.new([0, 0, 0], [10, 0, 0], [0, 0, 1])
  end

  def test_sound_placement_from_the_camera
    with_devices
    look_along_x
    {
      [0, 0, 0] => [127, 64],    # at the eye
      [5, 0, 0] => [64, 64],     # straight ahead, half way
      [-5, 0, 0] => [64, 64],    # behind
      [20, 0, 0] => [0, 64],     # twice the hearing distance
      [0, -5, 0] => [64, 127],   # to the right
      [0, 5, 0] => [64, 0],      # to the left
      [5, -5, 0] => [37, 108],   # ahead and to the right
      [0, 0, 5] => [64, 64],     # above
      [Float::NAN, 0, 0] => [0, 64]
    }.each do |point, (volume, pan)|
      K.clear_midi_log(0)
      assert M.change_channel_position(3, point, 10)
      assert_equal [0x07B3 | volume << 16, 0x0AB3 | pan << 16], log, point.inspect
    end
  end

  # A camera turned about two axes, its eye off the origin: straight ahead,
  # at any distance, is the centre; the camera's own right and left give the
  # full pan, and the volume falls with the distance alone.
  def test_sound_placement_from_a_turned_camera
    with_devices
    camera = Sketchup::Camera.new([10, 20, 5], [11, 21.7, 5.7], [0, 0, 1])
    Sketchup.active_model.active_view.camera = camera
    eye = camera.eye.to_a
    axes = [camera.zaxis, camera.xaxis, camera.yaxis].map(&:to_a)
    # forward, right, up => volume, pan
    {
      [4, 0, 0] => [76, 64], [0.3, 0, 0] => [123, 64], [7.7, 0, 0] => [29, 64], [13, 0, 0] => [0, 64],
      [0, 4, 0] => [76, 127], [0, -4, 0] => [76, 0], [3, 3, 0] => [73, 108], [0, 0, 4] => [76, 64]
    }.each do |offsets, (volume, pan)|
      point = (0..2).map { |i| eye[i] + offsets.zip(axes).sum { |amount, axis| amount * axis[i] } }
      K.clear_midi_log(0)
      assert M.change_channel_position(1, point, 10)
      assert_equal [0x07B1 | volume << 16, 0x0AB1 | pan << 16], log, offsets.inspect
    end
  end

  def test_hearing_distance_below_one_or_not_a_number_is_one
    with_devices
    look_along_x
    [0.25, Float::NAN, -3].each do |distance|
      K.clear_midi_log(0)
      assert M.change_channel_position(0, [0.5, 0, 0], distance)
      assert_equal [0x4007B0, 0x400AB0], log, distance.inspect
    end
  end

  def test_set_note_position_changes_the_program_first
    with_devices
    look_along_x
    id = M.play_note(5, 60, 2)
    K.clear_midi_log(0)
    assert M.set_note_position(id, Geom::Point3d.new(0, -5, 0), 5)
    assert_equal [0x05C2, 0x0007B2, 0x7F0AB2], log
  end

  def test_nothing_is_sent_when_the_placement_cannot_be_read
    with_devices
    assert_raises(NoMethodError) { M.set_note_position(0x3C00, [0, 0, 0], Object.new) }
    assert_raises(NoMethodError) { M.change_channel_position(0, Object.new, 10) }
    assert_empty log
  end
end
