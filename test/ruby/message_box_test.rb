# frozen_string_literal: true

# threaded_messagebox: a message box on a thread of its own while the host
# runs on, and the block run on the host thread with the answer.
require "observer_support"
require "non_local_exits"

class MessageBoxTest < Minitest::Test
  include ObserverSupport
  include NonLocalExits

  def teardown
    # A box a failed test left open is answered, so its thread ends.
    K.message_boxes.each { |box, *| K.answer_message_box(box, K.message_box_buttons(box).first) }
  end

  def test_arguments
    e = assert_raises(ArgumentError) { S.threaded_messagebox("caption") { nil } }
    assert_equal "Wrong number of arguments! Expected 2..4 arguments.", e.message
    e = assert_raises(ArgumentError) { S.threaded_messagebox("caption", "text") }
    assert_equal "Expected a block, a messagebox procedure, in addition to all the parameters!", e.message
    gone = K.create_window("KvGone", "", style: K::WS_POPUP)
    K.destroy_window(gone)
    e = assert_raises(TypeError) { S.threaded_messagebox("caption", "text", 0, gone) { nil } }
    assert_equal "Given handle does not reference a valid window!", e.message
    assert_raises(TypeError) { S.threaded_messagebox(:caption, "text") { nil } }
    assert_empty K.message_boxes
  end

  def test_the_host_runs_on_while_the_box_is_open_and_the_block_gets_the_answer_on_the_host_thread
    answers = []
    thread = S.threaded_messagebox("Plug-in", "Export finished.") do |answer|
      answers << [answer, Thread.current == Thread.main, K.thread_id == S.get_thread_id]
    end
    assert_kind_of Integer, thread
    box, caption, text = K.wait_for_message_box
    refute_nil box, "no message box opened"
    assert_equal ["Plug-in", "Export finished."], [caption, text]
    assert_equal [K::IDOK], K.message_box_buttons(box) # 8240: an OK button alone

    # The host's loop goes on, and its events with it.
    o = Recorder.new(:swo_on_caption_changed)
    before = S.get_caption
    observing(o) do
      S.set_caption("Busy")
      run_posts
    end
    S.set_caption(before)
    assert_equal [[:swo_on_caption_changed, "Busy"]], o.log
    assert_empty answers

    K.answer_message_box(box, K::IDOK)
    K.run_loop_until { answers.any? }
    assert_equal [[K::IDOK, true, true]], answers
    assert_empty K.message_boxes
  end

  def test_several_boxes_each_with_its_own_answer_and_owner
    answers = {}
    flags = K::MB_YESNO | K::MB_ICONQUESTION
    S.threaded_messagebox("First", "Keep it?", flags) { |a| answers[:first] = a }
    S.threaded_messagebox("Second", "Keep it?", flags, main) { |a| answers[:second] = a }
    K.run_loop_until { K.message_boxes.size == 2 }
    boxes = K.message_boxes.to_h { |box, caption, _| [caption, box] }
    assert_equal %w[First Second], boxes.keys.sort
    assert_equal [K::IDYES, K::IDNO].sort, K.message_box_buttons(boxes["First"]).sort
    assert_equal main, K.owner(boxes["Second"])
    K.answer_message_box(boxes["Second"], K::IDNO)
    K.run_loop_until { answers.key?(:second) }
    K.answer_message_box(boxes["First"], K::IDYES)
    K.run_loop_until { answers.key?(:first) }
    assert_equal({ second: K::IDNO, first: K::IDYES }, answers)
  end

  def test_an_exception_in_the_block_is_reported
    ran = false
    out = stdout_of do
      S.threaded_messagebox("Plug-in", "Oops") do
        ran = true
        raise "the block broke"
      end
      box, = K.wait_for_message_box
      K.answer_message_box(box, K::IDOK)
      K.run_loop_until { ran }
    end
    assert_match(/\Athe block broke\n.*message_box_test\.rb:\d+/, out)
  end

  def test_a_non_local_exit_from_the_block_is_stopped_and_reported
    KINDS.each do |kind|
      ran = false
      result = nil
      out = stdout_of do
        result = leave_by(kind) do |leave|
          S.threaded_messagebox("Plug-in", "Leave") do
            ran = true
            leave.call
          end
          box, = K.wait_for_message_box
          K.answer_message_box(box, K::IDOK)
          K.run_loop_until { ran }
        end
      end
      assert_equal :went_on, result, kind
      assert_equal "non-local exit (#{kind}) from a message box block", out.lines.first.to_s.chomp
      assert_empty K.message_boxes
    end
  end

  def test_the_block_outlives_collections_while_the_box_is_open
    answers = []
    S.threaded_messagebox("Plug-in", "Collected?") { |a| answers << a }
    box, = K.wait_for_message_box
    GC.start
    GC.verify_compaction_references(double_heap: true, toward: :empty) if GC.respond_to?(:verify_compaction_references)
    K.answer_message_box(box, K::IDOK)
    K.run_loop_until { answers.any? }
    assert_equal [K::IDOK], answers
  end

  # The host main window goes while boxes are open: one opened before, one
  # opened by an observer told of the end. Their blocks never run, closing
  # them harms nothing, and no box is started afterwards.
  def test_boxes_that_close_after_the_host_window_is_gone_run_nothing
    code = <<~RUBY
      require "kavro_sim"
      d = KavroSim::Desktop.build(:docking_pane)
      require "#{KavroTest::EXTENSION}"
      S = KAVRO::Sketchup
      ran = []
      S.threaded_messagebox("Before", "x") { ran << :before }
      o = Object.new
      o.define_singleton_method(:swo_on_quit) { S.threaded_messagebox("At quit", "x") { ran << :quit } }
      S.add_observer(o)
      KavroSim.run_loop_until { KavroSim.message_boxes.size == 1 }
      KavroSim.destroy_window(d.main_window)
      KavroSim.run_loop_until { KavroSim.message_boxes.size == 2 }
      boxes = KavroSim.message_boxes
      p boxes.map { |_, caption, _| caption }.sort
      boxes.each { |box, *| KavroSim.answer_message_box(box, KavroSim::IDOK) }
      KavroSim.run_loop_until { KavroSim.message_boxes.empty? }
      KavroSim.run_loop_until(0.5) { false } # what the boxes' threads post has arrived
      p [ran, KavroSim.message_boxes, S.threaded_messagebox("After", "x") { ran << :after }]
    RUBY
    out, err, ok = KavroTest.ruby(code)
    assert ok, err
    assert_equal "[\"At quit\", \"Before\"]\n[[], [], nil]\n", out
  end
end
