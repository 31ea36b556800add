# frozen_string_literal: true

# KAVRO::Timer: blocks run from thread timers of the calling thread, once or
# repeatedly, kept alive while their timer runs, and never raising through
# the timer procedure.
require "helper"
require "kavro_sim"
require "stringio"
require "non_local_exits"
require KavroTest::EXTENSION

class TimerTest < Minitest::Test
  include NonLocalExits
  T = KAVRO::Timer
  K = KavroSim

  # Runs the loop until the block answers true or the time is over (virtual
  # time on the substitute, real time under Wine).
  def pump_until(limit_ms = 2000)
    waited = 0
    until yield
      return false if waited >= limit_ms
      K.pump(10)
      waited += 10
    end
    true
  end

  def capture_stdout
    saved = $stdout
    $stdout = StringIO.new
    yield
    $stdout.string
  ensure
    $stdout = saved
  end

  def test_a_one_shot_timer_fires_once_with_count_one
    calls = []
    id = T.start(10, false) { |count, time| calls << [count, time] }
    assert_kind_of Integer, id
    assert pump_until { !calls.empty? }
    K.pump(100)
    assert_equal 1, calls.size
    assert_equal 1, calls[0][0]
    assert_kind_of Integer, calls[0][1]
    refute T.stop(id), "a one-shot timer is over after its firing"
  end

  def test_a_repeating_timer_counts_up_until_stopped
    counts = []
    id = T.start(10, true) { |count, _| counts << count }
    assert pump_until { counts.size >= 3 }
    assert T.stop(id)
    fired = counts.size
    K.pump(100)
    assert_equal (1..fired).to_a, counts
    refute T.stop(id)
  end

  def test_a_block_that_raises_is_reported_and_the_timer_goes_on
    counts = []
    out = capture_stdout do
      id = T.start(10, true) do |count, _|
        counts << count
        raise ArgumentError, "broken block" if count == 1
      end
      assert pump_until { counts.size >= 3 }
      T.stop(id)
    end
    lines = out.lines.map(&:chomp)
    assert_equal "broken block", lines[0]
    assert_match(/timer_test\.rb:\d+/, lines[1], "the first line of the backtrace follows the message")
    assert_equal 2, lines.size
  end

  # A block that leaves by throw, break or return (to a frame of the
  # plug-in's own that runs the loop) is stopped in the timer procedure and
  # reported like an exception; the timer goes on.
  def test_a_non_local_exit_from_a_block_is_stopped_and_reported
    KINDS.each do |kind|
      counts = []
      result = nil
      out = capture_stdout do
        result = leave_by(kind) do |leave|
          id = T.start(10, true) do |count, _|
            counts << count
            leave.call if count == 1
          end
          pump_until { counts.size >= 2 }
          T.stop(id)
        end
      end
      assert_equal :went_on, result, kind
      assert_equal [1, 2], counts.first(2)
      lines = out.lines.map(&:chomp)
      assert_equal "non-local exit (#{kind}) from a timer block", lines[0]
      assert_equal 2, lines.size, out
    end
  end

  def test_blocks_that_stop_their_own_timer
    [false, true].each do |repeat|
      calls = 0
      answers = []
      id = nil
      id = T.start(10, repeat) do
        calls += 1
        answers << T.stop(id)
      end
      assert pump_until { calls.positive? }
      K.pump(100)
      assert_equal 1, calls, "repeat: #{repeat}"
      assert_equal [true], answers, "repeat: #{repeat}"
      refute T.stop(id)
    end
  end

  def test_arguments
    error = assert_raises(ArgumentError) { T.start(10, false) }
    assert_equal "Expected a block, a timer procedure, in addition to all the parameters!", error.message
    assert_raises(TypeError) { T.start("10", false) {} }
    assert_raises(TypeError) { T.stop(nil) }
    refute T.stop(0x7FFF_FFFF)
  end

  # The timer table keeps the block: nobody else refers to it, and the
  # collector runs and moves objects before the timer fires.
  def test_blocks_nobody_else_keeps_survive_the_collector
    fired = []
    ids = 3.times.map { |i| start_unreferenced(fired, i) }
    GC.start
    GC.verify_compaction_references(double_heap: true, toward: :empty) if GC.respond_to?(:verify_compaction_references)
    GC.start
    assert pump_until { fired.size >= 3 }
    assert_equal [0, 1, 2], fired.sort
    ids.each { |id| refute T.stop(id) }
  end

  def start_unreferenced(log, i)
    marker = "timer #{i}".dup
    T.start(20, false) { log << marker.split.last.to_i }
  end

  # Windows gives a thread timer's id out again once the timer is killed,
  # and a one-shot timer is killed before its block runs: a timer started in
  # that block may get the same id. It must not be lost when the first
  # block returns.
  # The first block, once it has returned, is not kept either: what it
  # holds (a Marker) is left to the collector.
  def test_a_timer_given_the_id_of_a_one_shot_timer_whose_block_runs
    skip "the id of the next thread timer can only be chosen on the substitute" unless K.capability?(:system_settings)
    first_fired = 0
    second_fired = 0
    second = nil
    K.set_next_timer_id(0x100)
    first = start_marked_one_shot do
      first_fired += 1
      K.set_next_timer_id(0x100)
      second = T.start(10, true) { second_fired += 1 }
    end
    assert pump_until { second_fired >= 2 }
    assert_equal first, second, "the id was given out again"
    assert_equal 1, first_fired
    3.times { GC.start }
    assert_equal 0, ObjectSpace.each_object(Marker).count, "the first block is still kept"
    assert T.stop(second)
    refute T.stop(second)
  end

  class Marker; end

  def start_marked_one_shot(&body)
    marker = Marker.new
    T.start(10, false) { body.call(marker) }
  end
end
