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

  # The values the other host sends back, in order (a refused value gives
  # the exception it raised).
  def round_trips(values)
    values.map do |value|
      got = heard { S.send_user_message(OTHER.main_window, 1, value) }
      got.map(&:last)
    rescue StandardError => e
      e
    end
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

  # Names that Ruby writes in quotes travel in quotes: bare, they would end at
  # the space, comma or bracket and the message would be refused.
  def test_symbols_ruby_writes_in_quotes_arrive
    values = [[:"foo bar", 1], [:"a,b"], [:"x]"], [:"}"], { :"a =>" => 1 }, [:"\"q\""], [:"$,", :$;], [:"a\0b"],
              [:"", :[], :[]=], { [:"k v"] => { :"w x" => :"y, z" } }]
    assert_equal values.map { |v| [v] }, round_trips(values)
  end

  # Text in another encoding goes in UTF-8, the encoding it arrives in, alone
  # or inside an Array or Hash, whatever the default encodings are.
  def test_text_in_other_encodings_arrives_in_utf8
    text = { "Shift_JIS" => "\u6f22\u5b57", "Windows-31J" => "\u8868\u793a", "EUC-JP" => "\u65e5\u672c",
             "GBK" => "\u4e2d\u6587", "Big5" => "\u7e41\u9ad4", "EUC-KR" => "\ud55c\uad6d",
             "UTF-16LE" => "caf\u00e9", "UTF-32BE" => "\u{1F600}", "Windows-1252" => "\u00e9t\u00e9" }
    saved = Encoding.default_external
    [Encoding::UTF_8, Encoding::Windows_31J].each do |external|
      Encoding.default_external = external
      text.each do |encoding, utf8|
        sent = utf8.encode(encoding)
        got = round_trips([sent, [sent], { sent => [sent.to_sym] }, sent.to_sym])
        assert_equal [[utf8], [[utf8]], [{ utf8 => [utf8.to_sym] }], [utf8.to_sym]], got, "#{encoding}, #{external}"
        assert_equal Encoding::UTF_8, got[0][0].encoding
      end
    end
  ensure
    Encoding.default_external = saved
  end

  # Bytes that are no UTF-8 make a Symbol of bytes, alone as in an Array.
  def test_a_symbol_of_bytes_arrives_alone_as_in_an_array
    sym = "\xFF\xFEa".b.to_sym
    assert_equal [[sym], [[sym]]], round_trips([sym, [sym]])
    assert_equal Encoding::BINARY, round_trips([sym])[0][0].to_s.encoding
  end

  # What would not arrive as it was sent is refused, with the reason.
  def test_what_cannot_arrive_as_sent_is_refused
    no_utf8 = "\x81".b.force_encoding("Shift_JIS")
    refused = {
      no_utf8 => Encoding::InvalidByteSequenceError,
      [1, { k: no_utf8 }] => Encoding::InvalidByteSequenceError,
      "+AGE-".b.force_encoding("UTF-7") => Encoding::ConverterNotFoundError,
      :"a\0b" => "User data, a Symbol whose name holds a zero byte, cannot be sent alone! Send it in an Array.",
      { "\u00e9".encode("ISO-8859-1") => 1, "\u00e9" => 2 } => "User data cannot be sent: a Hash in it holds keys " \
                                                              "that would arrive as one!",
      [{ "\xE9".b => 1, "\xE9".b.force_encoding("UTF-8") => 2 }] => ArgumentError,
    }
    sink = window
    K.watch_user_messages(sink)
    refused.each do |data, why|
      e = assert_raises(why.is_a?(String) ? ArgumentError : why, data.inspect) { S.send_user_message(sink, 1, data) }
      assert_equal why, e.message if why.is_a?(String)
    end
    assert_empty K.user_messages(sink), "nothing was sent"
    # A Hash whose keys stay apart goes.
    assert_equal [[{ "\xE9".b.force_encoding("UTF-8") => 1, :"\u00e9" => 2 }]],
                 round_trips([{ "\xE9".b => 1, :"\u00e9" => 2 }])
  end

  # ---- Random values in every encoding Ruby has ------------------------------

  # KAVRO_SEED replays a run; failures name the seed.
  SEED = Integer(ENV.fetch("KAVRO_SEED", "2107"))

  # Random plain values, nested, with text in the encodings given.
  class RandomValues
    # Pieces of text: what the notation escapes or a bare name ends at, and
    # characters beyond ASCII from several scripts.
    PIECES = ["a", "Z_9", " ", ",", "]", "}", "[]", "{", " => ", "\"", "\\", "\#{", "\#$", "#", "$", "@", ":", "?",
              "=", "\n", "\e", "\0", "\x7F", "\u00e9", "\u00a0", "\u0085", "\u20ac", "\u3042", "\u6f22", "\uac00",
              "\u0416", "\u05d0", "\u0e01", "\u{1F600}", "\u{20B9F}"].freeze

    def initialize(random, encodings)
      @random = random
      @encodings = encodings
    end

    def value(depth = 0)
      case @random.rand(depth < 3 ? 9 : 7)
      when 0 then [nil, true, false].sample(random: @random)
      when 1 then @random.rand(-2**@random.rand(1..90)..2**@random.rand(1..90))
      when 2 then [@random.bytes(8).unpack1("D"), @random.rand * 1000, -0.0, Float::INFINITY, Float::NAN].sample(random: @random)
      when 3, 4 then text(true)
      when 5, 6 then symbol
      when 7 then Array.new(@random.rand(0..4)) { value(depth + 1) }
      else Array.new(@random.rand(0..4)) { [value(depth + 1), value(depth + 1)] }.to_h
      end
    end

    def symbol
      name = text(false)
      name.valid_encoding? ? name.to_sym : :fallback
    end

    # Pieces in one encoding; with any_bytes, now and then bytes that may be
    # no text in it.
    def text(any_bytes)
      encoding = @encodings.sample(random: @random)
      Array.new(@random.rand(0..5)).inject("".encode(encoding)) do |text, _|
        text + (piece(encoding, any_bytes) || "".encode(encoding))
      end
    end

    def piece(encoding, any_bytes)
      return @random.bytes(@random.rand(1..3)).force_encoding(encoding) if any_bytes && @random.rand < 0.1

      PIECES.sample(random: @random).encode(encoding)
    rescue EncodingError
      nil # a character the encoding lacks
    end
  end

  # The bytes of text in UTF-8, as it travels; raises what the sender raises
  # for text without a UTF-8 form.
  def utf8_bytes(text)
    plain = [Encoding::UTF_8, Encoding::US_ASCII, Encoding::BINARY].include?(text.encoding) ||
            (text.encoding.ascii_compatible? && text.ascii_only?)
    (plain ? text : text.encode(Encoding::UTF_8)).b
  end

  # The value that arrives for a value sent, or the error its sending raises:
  # Strings tagged UTF-8 with their text in UTF-8, a Symbol's name in UTF-8
  # (of bytes when those are no UTF-8). Text is converted in the order it is
  # written, and a Hash whose keys arrive as one is refused once all is written.
  def arrival(value)
    raise ArgumentError, "a zero byte in a Symbol sent alone" if value.is_a?(Symbol) && utf8_bytes(value.to_s).include?("\0")

    rebuilt(travelled(value))
  end

  Pairs = Struct.new(:list)

  def travelled(value)
    case value
    when String then utf8_bytes(value).force_encoding(Encoding::UTF_8)
    when Symbol
      name = utf8_bytes(value.to_s)
      utf8 = name.dup.force_encoding(Encoding::UTF_8)
      (utf8.valid_encoding? ? utf8 : name).to_sym
    when Array then value.map { |v| travelled(v) }
    when Hash then Pairs.new(value.map { |k, v| [travelled(k), travelled(v)] })
    else value
    end
  end

  def rebuilt(value)
    case value
    when Array then value.map { |v| rebuilt(v) }
    when Pairs
      hash = value.list.map { |k, v| [rebuilt(k), rebuilt(v)] }.to_h
      raise ArgumentError, "keys that arrive as one" if hash.size < value.list.size

      hash
    else value
    end
  end

  # A value in a form that compares exactly: text with its encoding, Floats
  # by their bits (any not-a-number as one), Hashes as their pairs in order.
  def exact(value)
    case value
    when String then [:string, value.encoding.name, value.b]
    when Float then [:float, value.nan? ? :nan : [value].pack("G")]
    when Array then [:array, value.map { |v| exact(v) }]
    when Hash then [:hash, value.map { |k, v| [exact(k), exact(v)] }]
    else value
    end
  end

  def test_random_values_in_every_encoding_arrive_as_sent_or_are_refused
    $stdout.puts "\nrandom user message values from KAVRO_SEED=#{SEED}"
    values = RandomValues.new(Random.new(SEED), Encoding.list.reject(&:dummy?))
    saved = [Encoding.default_external, Encoding.default_internal]
    [[Encoding::UTF_8, nil], [Encoding::Windows_31J, nil], [Encoding::US_ASCII, Encoding::UTF_8]].each do |external, internal|
      Encoding.default_external = external
      Encoding.default_internal = internal
      80.times do
        value = values.value
        [value, [value]].each do |sent|
          expected = begin
            exact(arrival(sent))
          rescue EncodingError, ArgumentError => e
            e.class
          end
          got = begin
            heard { assert_equal true, S.send_user_message(OTHER.main_window, 7, sent) }.map { |*, v| exact(v) }
          rescue EncodingError, ArgumentError => e
            e.class
          end
          about = "#{sent.inspect} with #{external.name}/#{internal&.name}; replay with KAVRO_SEED=#{SEED}"
          if expected.is_a?(Class)
            assert_kind_of Class, got, about
            assert got <= expected, "#{about}: refused with #{got}, not #{expected}"
          else
            assert_equal [expected], got, about
          end
        end
      end
    end
  ensure
    Encoding.default_external, Encoding.default_internal = saved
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

  class Stubborn
    def to_s
      raise IOError, "no to_s"
    end
  end

  def test_unsupported_data_and_targets
    sink = window
    e = assert_raises(TypeError) { S.send_user_message(sink, 1, Thing.new) }
    assert_equal "User data, 'a thing', of type 'UserMessagesTest::Thing' is not supported! Supported types are " \
                 "Nil, Boolean, Fixnum, Float, Bignum, String, Symbol, Array, and Hash.", e.message
    assert_raises(TypeError) { S.send_user_message(sink, 1, [1, Thing.new]) } # the element writer's refusal
    # Named without calling what it cannot: its class alone.
    [[BasicObject.new, "#<BasicObject>', of type 'BasicObject"],
     [Stubborn.new, "#<UserMessagesTest::Stubborn>', of type 'UserMessagesTest::Stubborn"]].each do |data, named|
      e = assert_raises(TypeError) { S.send_user_message(sink, 1, data) }
      assert_equal "User data, '#{named}' is not supported! Supported types are Nil, Boolean, Fixnum, Float, " \
                   "Bignum, String, Symbol, Array, and Hash.", e.message
    end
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
