# frozen_string_literal: true

# The second host process of KavroSim::SecondHost on real Win32: its own
# desktop and the extension, an observer that sends every user message
# straight back, and the host's loop until its frame is closed. Prints
# "host MAIN_WINDOW PID" once the frame is up.
require "kavro_sim"

desktop = KavroSim::Desktop.build(:docking_pane, version: KavroSim::SecondHost::VERSION)
require "kavrolib32_win64"

# Sends every value straight back to its sender, with the same id.
class Echo
  def swo_on_user_message(sender, id, value)
    KAVRO::Sketchup.send_user_message(sender, id, value)
  end
end
KAVRO::Sketchup.add_observer(Echo.new)

main = desktop.main_window
$stdout.puts "host #{main} #{Process.pid}"
$stdout.flush
deadline = Time.now + 900
KavroSim.pump(50) while KavroSim.window?(main) && Time.now < deadline
