# frozen_string_literal: true

# User messages between running hosts: values sent with send_user_message,
# the records they travel in, their delivery to our observers as
# "swo_on_user_message", records from hostile senders, and the list of the
# other hosts' main windows.
require "observer_support"

class UserMessagesTest < Minitest::Test
  include ObserverSupport

  OTHER = KavroSim::SecondHost.start
  Minitest.after_run { OTHER.stop }

  MAGIC = 1463
  WM_USER_MESSAGE = 0x5000

  def teardown
    @windows&.each { |w| K.destroy_window(w) if K.window?(w) }
  end

  # A window of this process; destroyed after the test.
  def window(name = "KvUserMessageSink")
    (@windows ||= []) << K.create_window(name, "", style: K::WS_POPUP)
    @windows.last
  end

  # What our observers hear while the block runs.
  def heard
    o = Recorder.new(:swo_on_user_message)
    observing(o) { yield }
    o.log.map { |_, *args| args }
  end

  # The record a value travels in, as a window of this process reads it.
  def record_of(data, id: 3)
    sink = window
    K.watch_user_messages(sink)
    assert_equal true, S.send_user_message(sink, id, data)
    got_id, sender, bytes = K.user_messages(sink).last
    assert_equal [id, main], [got_id, sender]
    bytes
  end

  def head(type)
    [MAGIC, type].pack("l<l<")
  end

  def text_record(type, bytes)
    head(type) + [bytes.bytesize].pack("l<") + bytes.b + "\0".b
  end

  def test_each_value_travels_in_its_record
    {
      nil => head(0), true => head(1), false => head(2),
      -5 => head(3) + [-5].pack("l<"),
      2**30 - 1 => head(3) + [2**30 - 1].pack("l<"),
      # Past what a 64-bit Windows Ruby keeps immediate, numbers go as digits,
      # never cut to 32 bits.
      2**30 => text_record(5, "1073741824"),
      -(2**40) => text_record(5, "-1099511627776"),
      0.5 => head(4) + [0.5].pack("E"),
      "" => text_record(6, ""),
      "a\0b" => text_record(6, "a\0b"),
      :name => text_record(7, "name"),
      [1, :a, nil] => text_record(8, "[1, :a, nil]"),
      { a: 1, "b" => [2.5] } => text_record(9, '{:a => 1, "b" => [2.5]}'),
    }.each { |data, record| assert_equal record.b, record_of(data), data.inspect }
    assert_equal 13, record_of("").bytesize
  end

  def test_every_value_comes_back_from_the_other_host_as_it_was_sent
    values = [nil, true, false, 0, -5, 2**31 - 1, 2**31, 2**62, -(2**70), 123_456_789_012_345_678_901_234_567_890,
              0.5, -0.0, Float::INFINITY, "", "a\0b\u00e9", :sym, :"\u00e9t\u00e9", [],
              [nil, :a, { "k" => [1, 2.5, "x"] }], { a: 1, "b" => [nil, true] }]
    values.each_with_index do |value, i|
      got = heard { S.send_user_message(OTHER.main_window, i, value) }
      assert_equal [[OTHER.main_window, i, value]], got, value.inspect
      assert_equal value.class, got[0][2].class
      assert_equal Encoding::UTF_8, got[0][2].encoding if value.is_a?(String)
    end
    # -0.0 compares equal to 0.0 above; its sign comes back too.
    assert_equal "-0.0", heard { S.send_user_message(OTHER.main_window, 1, -0.0) }[0][2].to_s
    assert heard { S.send_user_message(OTHER.main_window, 2, Float::NAN) }[0][2].nan?
  end

  def test_the_id_runs_from_0_to_4095
    sink = window
    K.watch_user_messages(sink)
    S.send_user_message(sink, 0, nil)
    S.send_user_message(sink, 4095, nil)
    assert_equal [0, 4095], K.user_messages(sink).map(&:first)
    [4096, -1, 2**64, 4096.0].each do |id|
      e = assert_raises(RangeError) { S.send_user_message(sink, id, nil) }
      assert_equal "ID must be a fixed value between 0 and 4095.", e.message
    end
    assert_raises(TypeError) { S.send_user_message(sink, nil, nil) }
  end

  class Thing
    def to_s
      "a thing"
    end
  end

  def test_unsupported_data_and_targets
    sink = window
    e = assert_raises(TypeError) { S.send_user_message(sink, 1, Thing.new) }
    assert_equal "User data, 'a thing', of type 'UserMessagesTest::Thing' is not supported! Supported types are " \
                 "Nil, Boolean, Fixnum, Float, Bignum, String, Symbol, Array, and Hash.", e.message
    assert_raises(TypeError) { S.send_user_message(sink, 1, [1, Thing.new]) } # the element writer's refusal
    gone = window
    K.destroy_window(gone)
    e = assert_raises(TypeError) { S.send_user_message(gone, 1, nil) }
    assert_equal "Given handle does not reference a valid window!", e.message
    # A window without a receiving procedure simply does not answer.
    assert_equal true, S.send_user_message(window("KvDeaf"), 1, "nobody listens")
  end

  def test_a_message_to_our_own_main_window_is_delivered_and_passed_on
    K.clear_messages(main)
    got = heard { S.send_user_message(main, 9, [:same, "process"]) }
    assert_equal [[main, 9, [:same, "process"]]], got
    assert_equal 1, reached(main, WM_USER_MESSAGE + 9).size
  end

  def test_without_interest_user_messages_are_passed_on_unread
    K.clear_messages(main)
    quiet = Recorder.new(:swo_on_quit) # no main-window event
    observing(quiet) { S.send_user_message(main, 4, "unread") }
    assert_empty quiet.log
    assert_equal 1, reached(main, WM_USER_MESSAGE + 4).size
  end

  def test_observers_may_send_user_messages_themselves
    o = Recorder.new(:swo_on_user_message) do |_, _, id, _|
      S.send_user_message(main, id + 1, id) if id < 3
    end
    observing(o) { S.send_user_message(main, 1, :start) }
    assert_equal [[main, 1, :start], [main, 2, 1], [main, 3, 2]], o.log.map { |_, *a| a }
  end

  def test_hostile_records_are_ignored
    sender = window("KvSender")
    gone = window("KvGone")
    K.destroy_window(gone)
    records = {
      "bad magic" => [[MAGIC + 1, 0].pack("l<l<")],
      "unknown type" => [head(10)],
      "negative count" => [head(6) + [-1].pack("l<") + "abc"],
      "count for gigabytes" => [head(6) + [0x7FFFFFFF].pack("l<") + "abc", { guard: true }],
      "count past the sender's memory" => [head(6) + [10].pack("l<") + "abc", { guard: true }],
      "integer cut short" => [head(3) + "\1\2", { guard: true }],
      "symbol not UTF-8" => [text_record(7, "\xFF\xFE".b)],
      "array text no literal" => [text_record(8, "[exit]")],
      "hash text no literal" => [text_record(9, "{1 => }")],
      "unreadable address" => [head(0), { address: 0x10 }],
      "sender gone" => [head(0), { sender: gone }],
      "no sender" => [head(0), { sender: nil }],
    }
    # Wine reads pages of PAGE_NOACCESS, so a guard page stops no read there.
    records.reject! { |_, (_, options)| options&.key?(:guard) } unless K.capability?(:substitute)
    got = heard do
      records.each_value do |bytes, options|
        K.send_user_record(main, 5, bytes, **{ sender: sender }.merge(options || {}))
      end
    end
    assert_empty got
    # Nothing was harmed: a sound record from the same sender arrives.
    got = heard { K.send_user_record(main, 5, text_record(6, "fine"), sender: sender) }
    assert_equal [[sender, 5, "fine"]], got
  end

  def test_the_main_windows_of_the_other_hosts
    found = S.get_other_main_windows
    assert_includes found, OTHER.main_window
    refute_includes found, main
    assert_equal found.sort, found
  end

  def test_other_main_windows_are_visible_unowned_host_frames_of_sketchup_exe
    skip "real Win32 has no processes that stand for other programs" unless K.capability?(:simulated_processes)

    frame = KavroSim::Desktop::FRAME_CLASS
    visible = K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE
    host = K.create_process(KavroSim::SecondHost::EXECUTABLE)
    guarded = K.create_process(KavroSim::SecondHost::EXECUTABLE)
    K.deny_process_access(guarded, K::PROCESS_VM_READ)
    tool = K.create_process("C:\\Tools\\SketchUpHelper.exe")
    kept = K.create_window(frame, "kept", style: visible, process: host)
    passed_over = [
      K.create_window(frame, "hidden", style: K::WS_OVERLAPPEDWINDOW, process: host),
      K.create_window(frame, "owned", style: visible, owner: kept, process: host),
      K.create_window(KavroSim::Desktop::DECOY_FRAME_CLASS, "no :b:", style: visible, process: host),
      K.create_window(frame, "not the host", style: visible, process: tool),
      K.create_window(frame, "cannot be opened", style: visible, process: guarded),
    ]
    found = S.get_other_main_windows
    assert_includes found, kept
    passed_over.each { |w| refute_includes found, w, K.text(w) }
  ensure
    ([kept] + (passed_over || [])).compact.each { |w| K.destroy_window(w) if K.window?(w) }
  end
end
