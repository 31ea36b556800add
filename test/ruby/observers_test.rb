# frozen_string_literal: true

# KAVRO::Sketchup's observers: registering them, and how an event reaches
# them — order, vetoes, post events, own String copies, changes of the list
# during a dispatch, and exceptions kept away from the host.
require "observer_support"
require "non_local_exits"

class ObserversTest < Minitest::Test
  include ObserverSupport
  include NonLocalExits

  def test_add_and_remove_answer_whether_they_changed_the_list
    o = Recorder.new(:swo_activate, :swo_deactivate)
    assert_equal true, S.add_observer(o)
    assert_equal false, S.add_observer(o)
    assert_equal true, S.remove_observer(o)
    assert_equal false, S.remove_observer(o)
    assert_equal %i[swo_activate swo_deactivate], o.events

    stranger = Recorder.new(:swo_deactivate)
    assert_equal false, S.remove_observer(stranger)
    assert_empty stranger.log

    # Removed through an equal object, the observer that was registered is
    # the one that hears swo_deactivate.
    key = Recorder.new(:swo_deactivate)
    registered = Recorder.new(:swo_activate, :swo_deactivate)
    registered.define_singleton_method(:==) { |other| other.equal?(key) || equal?(other) }
    S.add_observer(registered)
    assert_equal true, S.remove_observer(key)
    assert_equal %i[swo_activate swo_deactivate], registered.events
    assert_empty key.log
  end

  def test_only_plain_objects_classes_and_modules_can_observe
    [42, :sym, nil, true, 1.5, "text", [1], { a: 1 }, Struct.new(:a).new(1), Geom::Point3d.method(:new)].each do |value|
      e = assert_raises(TypeError, value.inspect) { S.add_observer(value) }
      assert_equal "Expected a class, a module, or a class instance!", e.message
    end
    [Class.new, Module.new, Object.new].each do |o|
      assert S.add_observer(o), o.inspect
      S.remove_observer(o)
    end
  end

  def test_a_module_answers_through_its_singleton_methods_only
    by_function = Module.new do
      def self.log
        @log ||= []
      end

      def self.swo_on_caption_changed(text)
        log << text
      end
    end
    by_instance_method = Module.new do
      def swo_on_caption_changed(_)
        raise "never called"
      end
    end
    observing(by_function, by_instance_method) do
      K.send_message(main, K::WM_SETTEXT, 0, "Model 1")
    end
    assert_equal ["Model 1"], by_function.log
  end

  def test_one_veto_among_two_observers_swallows_the_command
    first = Recorder.new(:swp_on_command, answer: 1)
    second = Recorder.new(:swp_on_command, answer: true)
    K.clear_messages(main)
    observing(first, second) { K.send_message(main, K::WM_COMMAND, 4321, 0) }
    assert_equal [[:swp_on_command, 4321]], first.log
    assert_equal [[:swp_on_command, 4321]], second.log
    assert_empty reached(main, K::WM_COMMAND)
  end

  def test_only_the_integer_one_vetoes
    [true, 1.0, "1", nil, 2, 2**64 + 1].each do |answer|
      K.clear_messages(main)
      observing(Recorder.new(:swp_on_command, answer: answer)) { K.send_message(main, K::WM_COMMAND, 77, 0) }
      assert_equal 1, reached(main, K::WM_COMMAND).size, answer.inspect
    end
  end

  def test_post_events_arrive_after_ten_milliseconds_of_the_loop
    now = Recorder.new(:swo_on_caption_changed, :swo_on_post_caption_changed)
    # Answering only the post event is interest enough.
    later_only = Recorder.new(:swo_on_post_caption_changed)
    observing(now, later_only) do
      K.send_message(main, K::WM_SETTEXT, 0, "Model 2")
      assert_equal [[:swo_on_caption_changed, "Model 2"]], now.log
      assert_empty later_only.log
      K.pump(5) if K.capability?(:virtual_clock)
      assert_empty later_only.log
      run_posts
    end
    assert_equal [[:swo_on_caption_changed, "Model 2"], [:swo_on_post_caption_changed, "Model 2"]], now.log
    assert_equal [[:swo_on_post_caption_changed, "Model 2"]], later_only.log
  end

  def test_each_observer_gets_its_own_copy_of_a_string
    mutate = Recorder.new(:swo_on_caption_changed, :swo_on_post_caption_changed) { |_, text| text << " (changed)" }
    watch = Recorder.new(:swo_on_caption_changed, :swo_on_post_caption_changed)
    observing(mutate, watch) do
      K.send_message(main, K::WM_SETTEXT, 0, "Model 3")
      run_posts
    end
    assert_equal [[:swo_on_caption_changed, "Model 3"], [:swo_on_post_caption_changed, "Model 3"]], watch.log
  end

  def test_changes_of_the_list_during_a_dispatch
    late = Recorder.new(:swo_on_caption_changed)
    removed = Recorder.new(:swo_on_caption_changed)
    remover = Recorder.new(:swo_on_caption_changed) do
      S.remove_observer(removed)
      S.add_observer(late)
    end
    observing(remover, removed) do
      K.send_message(main, K::WM_SETTEXT, 0, "first")
      assert_empty removed.log, "removed by an earlier observer of the same dispatch"
      assert_empty late.log, "added during the dispatch"
      K.send_message(main, K::WM_SETTEXT, 0, "second")
    end
    assert_equal [[:swo_on_caption_changed, "second"]], late.log
  ensure
    S.remove_observer(late)
  end

  # An observer that does not answer the event but, asked whether it does,
  # removes observers (itself, or others).
  class Remover
    attr_accessor :removing

    def respond_to_missing?(name, include_all)
      if name == :swo_on_caption_changed && removing
        gone = removing
        self.removing = nil
        gone.each { |o| KAVRO::Sketchup.remove_observer(o) }
      end
      super
    end
  end

  # A long list (more than fits a snapshot on the stack) is first scanned
  # for an observer that answers; what that scan does to the list counts.
  def test_a_long_list_changed_while_it_is_scanned
    remover = Remover.new
    others = Array.new(40) { Recorder.new(:swo_on_caption_changed) }
    {
      "itself" => ->(_) { [remover] },
      "those before the first that answers" => ->(list) { list.first(25) },
      "all but the last" => ->(list) { [remover] + list.first(39) }
    }.each do |what, removed|
      others.each { |o| o.log.clear }
      observing(remover, *others) do
        remover.removing = removed.call(others)
        K.send_message(main, K::WM_SETTEXT, 0, "long")
        kept = others - removed.call(others)
        assert_equal kept.map { |o| others.index(o) }, others.each_index.reject { |i| others[i].log.empty? },
                     "removing #{what}: the observers called"
        assert(kept.all? { |o| o.log == [[:swo_on_caption_changed, "long"]] }, what)
      end
    end
  end

  def test_exceptions_go_to_swo_error_or_to_stdout_and_never_to_the_host
    failing = Class.new do
      attr_reader :errors

      def swo_on_caption_changed(_)
        raise ArgumentError, "bad caption"
      end

      def swo_error(e)
        (@errors ||= []) << e
      end
    end.new
    worse = Class.new do
      def swo_on_caption_changed(_)
        raise "first"
      end

      def swo_error(_)
        raise IOError, "second"
      end
    end.new
    plain = Class.new do
      def swo_on_caption_changed(_)
        raise KeyError, "plain"
      end
    end.new
    after = Recorder.new(:swo_on_caption_changed)

    out = stdout_of do
      observing(failing, worse, plain, after) { K.send_message(main, K::WM_SETTEXT, 0, "x") }
    end
    assert_equal [ArgumentError], failing.errors.map(&:class)
    assert_equal "bad caption", failing.errors.first.message
    lines = out.lines.map(&:chomp)
    assert_equal "second", lines[0]
    assert_match(/observers_test\.rb:\d+/, lines[1])
    assert_equal "plain", lines[2]
    assert_match(/observers_test\.rb:\d+/, lines[3])
    assert_equal 4, lines.size
    assert_equal [[:swo_on_caption_changed, "x"]], after.log, "dispatch goes on after a failing observer"
  end

  # An observer that leaves its event by throw, break or return (to a catch
  # or frame of the plug-in's own around the host's call) is stopped there
  # like one that raises: the exit is reported as a RuntimeError, to
  # swo_error or on $stdout, and the dispatch goes on.
  class Leaving
    attr_accessor :leave

    def swo_on_caption_changed(_)
      leave.call
    end
  end

  class LeavingWithErrors < Leaving
    attr_reader :errors

    def swo_error(e)
      (@errors ||= []) << e
    end
  end

  def test_a_non_local_exit_from_an_observer_is_stopped_and_reported
    KINDS.each do |kind|
      handled = LeavingWithErrors.new
      plain = Leaving.new
      after = Recorder.new(:swo_on_caption_changed)
      result = nil
      out = stdout_of do
        observing(handled, plain, after) do
          result = leave_by(kind) do |leave|
            handled.leave = plain.leave = leave
            K.send_message(main, K::WM_SETTEXT, 0, "x")
          end
        end
      end
      message = "non-local exit (#{kind}) from swo_on_caption_changed"
      assert_equal :went_on, result, kind
      assert_equal [RuntimeError], handled.errors.map(&:class), kind
      assert_equal message, handled.errors[0].message
      lines = out.lines.map(&:chomp)
      assert_equal message, lines[0]
      assert_match(/observers_test\.rb:\d+/, lines[1])
      assert_equal 2, lines.size, out
      assert_equal [[:swo_on_caption_changed, "x"]], after.log, "dispatch goes on after a #{kind}"
    end
  end

  # A swo_error that leaves in turn is reported on $stdout.
  def test_a_non_local_exit_from_swo_error_is_reported_on_stdout
    o = Class.new do
      attr_accessor :leave

      def swo_on_caption_changed(_)
        raise "first"
      end

      def swo_error(_)
        leave.call
      end
    end.new
    result = nil
    out = stdout_of do
      observing(o) do
        result = leave_by(:throw) do |leave|
          o.leave = leave
          K.send_message(main, K::WM_SETTEXT, 0, "x")
        end
      end
    end
    assert_equal :went_on, result
    assert_equal "non-local exit (throw) from swo_error", out.lines.first.chomp
  end

  # An observer whose respond_to? raises, and whose == raises while the
  # event goes out: the dispatch asks neither past its own protection, the
  # next observer gets the event and nothing is reported.
  def test_a_raising_respond_to_or_equality_stays_inside_the_dispatch
    odd = Class.new do
      attr_accessor :strict

      def respond_to?(*)
        raise "respond_to? failed"
      end

      def ==(other)
        raise "== failed" if strict

        equal?(other)
      end

      def swo_on_caption_changed(_)
        raise "never"
      end
    end.new
    after = Recorder.new(:swo_on_caption_changed)
    out = stdout_of do
      observing(odd, after) do
        odd.strict = true
        K.send_message(main, K::WM_SETTEXT, 0, "y")
        odd.strict = false
      end
    end
    assert_equal [[:swo_on_caption_changed, "y"]], after.log
    assert_equal "", out
  end
end
