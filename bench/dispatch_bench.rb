# Cost of delivering an event to the observers of KAVRO::Sketchup, per
# observer, against a plain Ruby loop doing the same work: for each observer,
# respond_to? and then public_send of the event.
#
#   ruby -Ibuild -Isim/lib bench/dispatch_bench.rb
#
# Real messages go to the host main window (a command, which observers can
# veto). One bystander observer that answers another main-window event is
# registered throughout, so the window reports its events in every run; the
# cost of the message with the bystander alone is taken off, so the ratio
# compares the work per observer. Runs of ours and of the
# baseline are interleaved and the medians compared. Also shows that an
# event nobody answers makes no Ruby call at all.
require_relative "bench_helper"

BenchHelper.load_extension(:docking_pane)

S = KAVRO::Sketchup
K = KavroSim
MAIN = S.get_main_window

class CommandWatcher
  attr_reader :seen

  def initialize
    @seen = 0
  end

  def swp_on_command(_id)
    @seen += 1
    nil
  end
end

# Answers none of the events the main window reports.
class Bystander
  def swo_activate; end
end

# Our dispatch: one WM_COMMAND to the main window.
def send_command
  K.send_message(MAIN, K::WM_COMMAND, 101, 0)
end

def plain_ruby_dispatch(observers, event, arg)
  observers.each { |o| o.public_send(event, arg) if o.respond_to?(event) }
end

# Keeps the main window reporting its events; answers no command.
class FocusWatcher
  def swo_on_focus; end
end
S.add_observer(FocusWatcher.new)

GC.disable
results = {}
[1, 10, 100, 1000].each do |n|
  observers = Array.new(n) { CommandWatcher.new }
  repeats = [200_000 / n, 200].max
  empty, ours, baseline = BenchHelper.rounds(21, [
    -> { BenchHelper.per_call(repeats) { send_command } },
    lambda do
      observers.each { |o| S.add_observer(o) }
      t = BenchHelper.per_call(repeats) { send_command }
      observers.each { |o| S.remove_observer(o) }
      t
    end,
    -> { BenchHelper.per_call(repeats) { plain_ruby_dispatch(observers, :swp_on_command, 101) } },
  ], gc: true)
  per_ours = (ours - empty) / n
  per_base = baseline / n
  results[n] = per_ours / per_base
  printf("%5d observers: ours %.0f ns, plain Ruby %.0f ns per observer\n", n, per_ours * 1e9, per_base * 1e9)
end

# An event nobody answers: no Ruby method runs.
bystanders = Array.new(1000) { Bystander.new }
bystanders.each { |o| S.add_observer(o) }
calls = 0
trace = TracePoint.new(:call, :c_call) { calls += 1 }
trace.enable { K.send_message(MAIN, K::WM_COMMAND, 101, 0) }
puts "Ruby calls for a command nobody answers, 1000 observers: #{calls - 1}" # send_message itself is one
bystanders.each { |o| S.remove_observer(o) }

results.each { |n, ratio| BenchHelper.ratio("dispatch/#{n}", ratio) }
