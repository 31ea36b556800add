# frozen_string_literal: true

# Shared by the tests of KAVRO::Sketchup's observers: a desktop built and the
# extension loaded once per process, an observer that records what it gets,
# and the loop run long enough for post events.
require "helper"
require "kavro_sim"
require "stringio"
require "recorder"

module ObserverSupport
  DESKTOP = KavroSim::Desktop.build(:docking_pane)
  require KavroTest::EXTENSION
  S = KAVRO::Sketchup
  K = KavroSim

  Recorder = KavroTest::Recorder

  # Post events still waiting from an earlier test are delivered before
  # this one starts.
  def setup
    run_posts
  end

  # Runs the loop until post events have arrived (10 ms timers; real time
  # under Wine, where a little more is given).
  def run_posts
    K.pump(K.capability?(:virtual_clock) ? 11 : 60)
  end

  # Adds observers for the block's duration.
  def observing(*observers)
    observers.each { |o| S.add_observer(o) }
    yield(*observers)
  ensure
    observers.each { |o| S.remove_observer(o) }
  end

  # What $stdout received while the block ran.
  def stdout_of
    saved = $stdout
    $stdout = StringIO.new
    yield
    $stdout.string
  ensure
    $stdout = saved
  end

  def desktop
    DESKTOP
  end

  def main
    DESKTOP.main_window
  end

  # The messages of a kind that reached the window's own procedure.
  def reached(window, message)
    K.messages(window).select { |m, *| m == message }
  end
end
