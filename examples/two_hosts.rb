# Two running hosts exchange Ruby values with send_user_message, and the
# viewport of one is written to a JPEG file.
#
#   ruby -I build -I sim/lib examples/two_hosts.rb
#
# The second host answers every value it is sent by sending it straight
# back; our observer hears each answer as swo_on_user_message.
require "tmpdir"
require "kavro_sim"

desktop = KavroSim::Desktop.build(:docking_pane)
require "kavrolib32_win64"

S = KAVRO::Sketchup

# Prints what the other hosts send us.
class Mailbox
  def swo_on_user_message(sender, id, value)
    puts format("  heard from %#x, message %d: %s", sender, id, value.inspect)
  end
end

other = KavroSim::SecondHost.start
S.add_observer(Mailbox.new)
puts "This host: main window #{format('%#x', S.get_main_window)}, #{S.get_executable_name}"
puts "Other hosts running: #{S.get_other_main_windows.map { |w| format('%#x', w) }.join(', ')}"

values = [
  nil, true, 42, 2**40, 0.125, "Hello from the first host", :greeting,
  [1, :two, "three", [4.0, nil]],
  { "name" => "Patio", :layers => %w[Walls Roof], :area => 12.5 },
]
values.each_with_index do |value, id|
  puts "sending #{value.inspect} as message #{id}"
  S.send_user_message(other.main_window, id, value)
end
begin
  S.send_user_message(other.main_window, 4096, nil)
rescue RangeError => e
  puts "an id out of range: #{e.message}"
end

# The viewport as a JPEG file: whole, then its centre.
view = desktop.viewport
KavroSim.paint_blocks(view, 16)
Dir.mktmpdir do |dir|
  whole = File.join(dir, "viewport.jpg")
  centre = File.join(dir, "centre.jpg")
  written = S.get_viewport_snapshot(whole)
  width, height, = KavroSim.decode_jpeg(whole) if written
  puts "viewport snapshot: #{written ? "#{width}×#{height} pixels, #{File.size(whole)} bytes" : 'not written'}"
  written = S.get_viewport_snapshot(centre, 200, 100)
  width, height, = KavroSim.decode_jpeg(centre) if written
  puts "its centre: #{written ? "#{width}×#{height} pixels, #{File.size(centre)} bytes" : 'not written'}"
end

other.stop
