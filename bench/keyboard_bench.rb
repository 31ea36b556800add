# The keyboard's costs, each against a plain Ruby baseline run side by side:
#
# - key/dispatch: a keystroke through the keyboard hook to one observer,
#   against plain Ruby delivering the same event with the same arguments:
#   public_send to the observer when it answers the event (respond_to?), as
#   the dispatch benchmark's plain Ruby does. The keystroke's cost with no
#   observer interested (the input, the queue, the hook's few table
#   look-ups) is taken off first, so the ratio compares the event delivery
#   alone: the key's name and characters read and made Strings, and the call.
#   Plain Ruby runs in a loop of its own, its caches warm;
#   key/dispatch_in_place compares with plain Ruby delivering the same events
#   right after each keystroke (the keystroke's cost taken off again), where
#   both find the caches as the keystroke leaves them.
# - key/resolve: key resolution by name (KAVRO::Keyboard.get_key_code) and
#   the name of a code (get_key_name), against Ruby's Hash#[] on the same
#   names and codes.
#
#   ruby -Ibuild -Isim/lib bench/keyboard_bench.rb
#
# Runs of ours and of the baseline are interleaved and their medians
# compared; times are the CPU time of this thread, as the machine may be
# busy. Also shows that a keystroke nobody watches makes no Ruby call.
require_relative "bench_helper"

BenchHelper.load_extension(:docking_pane)

S = KAVRO::Sketchup
KB = KAVRO::Keyboard
K = KavroSim
MAIN = S.get_main_window
A = "A".ord
K.activate(MAIN)

class KeyWatcher
  attr_reader :seen

  def initialize
    @seen = 0
  end

  def swp_on_key_down(_name, _code, _typed)
    @seen += 1
    nil
  end

  def swp_on_key_up(_name, _code, _typed)
    @seen += 1
    nil
  end
end

# One keystroke: the key goes down and up, and the host thread takes both.
def keystroke
  K.send_key(A)
  K.send_key(A, true)
  K.pump(0)
end

# Plain Ruby's delivery of a keystroke's two events.
def plain_ruby_delivery(watcher)
  watcher.public_send(:swp_on_key_down, +"a", A, +"a") if watcher.respond_to?(:swp_on_key_down)
  watcher.public_send(:swp_on_key_up, +"a", A, +"a") if watcher.respond_to?(:swp_on_key_up)
end

GC.disable
watcher = KeyWatcher.new
repeats = 2_000
rounds = 21
empty, ours, baseline, in_place = BenchHelper.rounds(rounds, [
  -> { BenchHelper.per_call(repeats) { keystroke } },
  lambda do
    S.add_observer(watcher)
    t = BenchHelper.per_call(repeats) { keystroke }
    S.remove_observer(watcher)
    t
  end,
  -> { BenchHelper.per_call(repeats) { plain_ruby_delivery(watcher) } },
  lambda do
    BenchHelper.per_call(repeats) do
      keystroke
      plain_ruby_delivery(watcher)
    end
  end,
], gc: true)
GC.enable
raise "the observer missed keystrokes" unless watcher.seen == 2 * repeats * rounds * 3

per_ours = (ours - empty) / 2
per_base = baseline / 2
per_in_place = (in_place - empty) / 2
printf("keystroke with no observer: %.0f ns; event delivery: ours %.0f ns, plain Ruby %.0f ns\n",
       empty * 1e9, per_ours * 1e9, per_base * 1e9)
printf("plain Ruby delivering the same events after each keystroke: %.0f ns\n", per_in_place * 1e9)

# A keystroke nobody watches: no Ruby method runs in the hook. (The calls
# that make the keystroke, the driver's, are not counted.)
calls = 0
trace = TracePoint.new(:call, :c_call) { |tp| calls += 1 unless tp.defined_class == K.singleton_class }
trace.enable { K.send_key(A); K.send_key(A, true); K.pump(0) }
puts "Ruby calls made by the hook for a keystroke nobody watches: #{calls}"

# ---- Key resolution

names = KB.get_virtual_key_codes.merge(KB.get_virtual_key_codes2)
codes = KB.get_virtual_key_names
name_list = names.keys.map { |n| n.dup.freeze }
code_list = codes.keys
resolve_ours, resolve_base = BenchHelper.rounds(21, [
  lambda do
    BenchHelper.per_call(200) do
      name_list.each { |n| KB.get_key_code(n) }
      code_list.each { |c| KB.get_key_name(c) }
    end
  end,
  lambda do
    BenchHelper.per_call(200) do
      name_list.each { |n| names[n] }
      code_list.each { |c| codes[c] }
    end
  end,
])
lookups = name_list.size + code_list.size
printf("key resolution: ours %.0f ns, Hash#[] %.0f ns per look-up\n",
       resolve_ours / lookups * 1e9, resolve_base / lookups * 1e9)

BenchHelper.ratio("key/dispatch", per_ours / per_base)
BenchHelper.ratio("key/dispatch_in_place", per_ours / per_in_place)
BenchHelper.ratio("key/resolve", resolve_ours / resolve_base)
