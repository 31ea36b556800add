# Windows and timers, the way a plug-in uses them: it lists the windows of
# the host process, finds a palette by its caption, arranges the palettes in
# a column beside the main window, and runs two timers: one that animates a
# palette's opacity, stopping itself after five steps, and one that shows
# once a status line.
#
#   make demo
require "kavro_sim"

desktop = KavroSim::Desktop.build(:docking_pane)
%w[Materials Layers Styles].each do |name|
  KavroSim.create_window("KvPalette", name, style: KavroSim::WS_POPUP | KavroSim::WS_VISIBLE | KavroSim::WS_CAPTION,
                                            owner: desktop.main_window, x: 0, y: 0, width: 180, height: 120)
end

require "kavrolib32_win64"
W = KAVRO::Window

main = KAVRO::Sketchup.get_main_window
mine = W.get_process_windows(W.get_process_id(main))
puts "Windows of the host process: #{mine.size}"
mine.each do |h|
  next unless W.is_visible?(h)

  puts format("  %-16s %-40p %s", W.get_class_name(h)[0, 16], W.get_caption(h), W.get_rect(h).inspect)
end

# The palettes, stacked at the right of the main window.
_, top, right, = W.get_rect(main)
palettes = %w[Materials Layers Styles].map { |name| W.find_window_by_caption(name) }
palettes.each_with_index do |h, i|
  W.set_rect(h, right, top + i * 120, right + 180, top + (i + 1) * 120, false)
end
puts "Palettes arranged:"
palettes.each { |h| puts "  #{W.get_caption(h)}: #{W.get_rect(h).inspect}" }

# The Styles palette fades in five steps, then its timer stops itself.
styles = palettes.last
W.set_long(styles, -20, W.get_long(styles, -20) | KavroSim::WS_EX_LAYERED) # GWL_EXSTYLE
fade = KAVRO::Timer.start(50, true) do |count, _time|
  alpha = 255 - count * 30
  W.set_layered_attributes(styles, 0, alpha, 2) # LWA_ALPHA
  puts "  fade step #{count}: opacity #{W.get_layered_attributes(styles)[1]}"
  KAVRO::Timer.stop(fade) if count == 5
end
KAVRO::Timer.start(120, false) { |count, _time| puts "  the one-shot timer fired (#{count} time)" }

KavroSim.pump(400)
puts "Stopping the fade again answers #{KAVRO::Timer.stop(fade)}: it stopped itself."
