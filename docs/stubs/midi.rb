module KAVRO
  # Notes and controller messages on the first MIDI output device that
  # opens, and sounds placed at points of the model relative to the camera.
  # Without an open device every send answers +false+ (or +nil+) instead of
  # raising.
  #
  # Channels are 0 to 15 (a higher value means 15); notes, programs,
  # velocities and controller values are 0 to 127 (a higher value means 127).
  # A byte argument is an Integer (its low 8 bits, from a signed 32-bit value)
  # or a String (its first byte).
  #
  # @example Middle C on a piano, when the machine has a MIDI output
  #   if KAVRO::MIDI.open_device
  #     id = KAVRO::MIDI.play_note(0, 60)
  #     KAVRO::MIDI.stop_note(id)
  #     KAVRO::MIDI.close_device
  #   end
  module MIDI
    # Opens the first MIDI output device that opens.
    # @return [Boolean] +true+ when one was opened; +false+ when one is open already or none opens
    def self.open_device; end

    # Closes the device.
    # @return [Boolean] +true+ when it was closed; +false+ when none was open
    def self.close_device; end

    # Whether a device is open.
    # @return [Boolean]
    def self.is_device_open?; end

    # The open device's handle.
    # @return [Integer, nil] +nil+ when none is open
    def self.get_device_handle; end

    # Turns off every note on every channel of the device.
    # @return [Boolean] +true+ on success
    def self.reset; end

    # The device's volume.
    # @return [Array(Float, Float), nil] left and right, each 0.0 to 1.0; +nil+ when it cannot be
    #   read, and without an open device
    def self.get_volume; end

    # Sets the device's volume.
    # @param left [Numeric] 0.0 to 1.0 (converted with +to_f+; at or below 0, or NaN, is silence)
    # @param right [Numeric] 0.0 to 1.0; the left volume when not given
    # @return [Boolean] +true+ on success; +false+ without an open device
    def self.set_volume(left, right = left); end

    # Sends a short message of one to three bytes as they are.
    # @param status [Integer, String] the status byte
    # @param data1 [Integer, String] the first data byte
    # @param data2 [Integer, String] the second data byte
    # @return [Integer] the device's result code: 0 on success
    def self.out_message(status, data1 = 0, data2 = 0); end

    # Plays a note: selects the instrument on the channel, then starts the
    # note.
    # @param program [Integer, String] the instrument, a byte
    # @param note [Integer, String] the note, a byte
    # @param channel [Integer, String] a byte
    # @param velocity [Integer, String] a byte
    # @return [Integer, nil] the note's id for {stop_note} and {set_note_position}; +nil+ when the
    #   device refused a message
    def self.play_note(program, note, channel = 0, velocity = 127); end

    # Stops a note that {play_note} started.
    # @param id [Integer] the note's id, unsigned 32-bit
    # @return [Boolean] +true+ when sent
    def self.stop_note(id); end

    # Starts a note on a channel (note on), with no instrument change.
    # @param channel [Integer] signed 32-bit
    # @param note [Integer] signed 32-bit
    # @param velocity [Integer] signed 32-bit
    # @return [Boolean] +true+ when sent
    def self.play_note2(channel, note, velocity); end

    # Stops a note on a channel (note off).
    # @param channel [Integer] signed 32-bit
    # @param note [Integer] signed 32-bit
    # @param velocity [Integer] signed 32-bit, the release velocity
    # @return [Boolean] +true+ when sent
    def self.stop_note2(channel, note, velocity); end

    # Selects a channel's instrument (program change).
    # @param channel [Integer] signed 32-bit
    # @param program [Integer] signed 32-bit
    # @return [Boolean] +true+ when sent
    def self.change_channel_instrument(channel, program); end

    # Sets a controller of a channel.
    # @param channel [Integer, String] a byte
    # @param controller [Integer, String] the controller number, a byte
    # @param value [Integer, String] a byte
    # @return [Boolean] +true+ when sent
    def self.change_channel_controller(channel, controller, value); end

    # Sets a channel's volume (controller 7).
    # @param channel [Integer, String] a byte
    # @param value [Integer, String] a byte, 0 to 127
    # @return [Boolean] +true+ when sent
    def self.change_channel_volume(channel, value); end

    # Sets a channel's stereo pan (controller 10): 0 left, 64 centre, 127 right.
    # @param channel [Integer, String] a byte
    # @param value [Integer, String] a byte
    # @return [Boolean] +true+ when sent
    def self.change_channel_stereo_pan(channel, value); end

    # Sets a channel's expression (controller 11).
    # @param channel [Integer, String] a byte
    # @param value [Integer, String] a byte
    # @return [Boolean] +true+ when sent
    def self.change_channel_expression(channel, value); end

    # Presses or releases a channel's sustain pedal (controller 64).
    # @param channel [Integer, String] a byte
    # @param state [Boolean] pressed unless +nil+ or +false+
    # @return [Boolean] +true+ when sent
    def self.sustain_channel_pedal(channel, state); end

    # Resets a channel's controllers (controller 121).
    # @param channel [Integer, String] a byte
    # @return [Boolean] +true+ when sent
    def self.reset_channel_controllers(channel); end

    # Sets a channel's volume and pan for a sound at a point, heard from the
    # active view's camera: the volume falls linearly with the distance from
    # the eye, the pan follows the direction of the point. Everything is read
    # before anything is sent.
    # @param channel [Integer] signed 32-bit
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param max_distance [Numeric] the distance at which the sound fades out
    # @return [Boolean] +true+ when both messages were sent
    def self.change_channel_position(channel, point, max_distance); end

    # Places a note that {play_note} started at a point, as
    # {change_channel_position} does for its channel (its instrument is
    # selected again first).
    # @param id [Integer] the note's id, unsigned 32-bit
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)]
    # @param max_distance [Numeric]
    # @return [Boolean] +true+ when every message was sent
    def self.set_note_position(id, point, max_distance); end
  end
end
