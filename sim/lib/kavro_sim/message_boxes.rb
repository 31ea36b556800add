# frozen_string_literal: true

module KavroSim
  # Message boxes that other threads of this process show, as the user meets
  # them. A box's thread runs in real time, on the substitute too, so these
  # wait in real time while this thread's loop keeps running.
  #
  #   box, caption, text = KavroSim.wait_for_message_box
  #   KavroSim.answer_message_box(box, KavroSim::IDOK)
  #   KavroSim.run_loop_until { answered }
  module_function

  # The first open box ([box, caption, text]), once there is one; nil when
  # none opens within `seconds`.
  # @example
  #   KAVRO::Sketchup.threaded_messagebox("Acme", "Saved", 0) { |answer| answer }
  #   box, caption, text = KavroSim.wait_for_message_box
  #   [caption, text]   # => ["Acme", "Saved"]
  #   KavroSim.answer_message_box(box, 1)
  def wait_for_message_box(seconds = 10)
    box = nil
    run_loop_until(seconds) { box = message_boxes.first }
    box
  end

  # Runs the loop until the block answers true or `seconds` have passed;
  # answers the block's last answer.
  # @example
  #   answers = []
  #   KAVRO::Sketchup.threaded_messagebox("Acme", "Go on?", 1) { |answer| answers << answer }
  #   box, = KavroSim.wait_for_message_box
  #   KavroSim.answer_message_box(box, 2)
  #   KavroSim.run_loop_until { answers.any? }
  #   answers   # => [2]
  def run_loop_until(seconds = 10)
    deadline = Process.clock_gettime(Process::CLOCK_MONOTONIC) + seconds
    loop do
      pump(0)
      result = yield
      return result if result || Process.clock_gettime(Process::CLOCK_MONOTONIC) > deadline

      sleep 0.005
    end
  end
end
