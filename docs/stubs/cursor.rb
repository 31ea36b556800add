module KAVRO
  # The mouse cursor: its position, confining it to a rectangle, showing and
  # hiding it, and whether it is over the host's main window or viewport.
  #
  # +mode+, the optional last argument of the position and clip functions
  # (signed 32-bit): 2 for coordinates relative to the viewport's client
  # area, anything else (the default 1) for screen coordinates. Without a
  # viewport, mode 2 answers +nil+ or +false+ and leaves the cursor alone. A
  # coordinate plus the viewport's that leaves the 32-bit range wraps around,
  # as it does on Windows.
  #
  # @example Keeping the pointer in the view while a tool drags
  #   x, y = KAVRO::Cursor.get_pos(2)      # relative to the viewport
  #   KAVRO::Cursor.clip_to_viewport
  #   KAVRO::Cursor.clear_clip
  module Cursor
    # The cursor's position.
    # @param mode [Integer] 2 viewport-relative, else screen
    # @return [Array(Integer, Integer), nil] x, y; +nil+ in mode 2 without a viewport
    def self.get_pos(mode = 1); end

    # Moves the cursor.
    # @param x [Integer] signed 32-bit
    # @param y [Integer] signed 32-bit
    # @param mode [Integer] 2 viewport-relative, else screen
    # @return [Boolean] +true+ on success; +false+ in mode 2 without a viewport
    def self.set_pos(x, y, mode = 1); end

    # The rectangle the cursor is confined to (the whole screen when it is free).
    # @param mode [Integer] 2 viewport-relative, else screen
    # @return [Array(Integer, Integer, Integer, Integer), nil] left, top, right, bottom; +nil+ in
    #   mode 2 without a viewport
    def self.get_clip_rect(mode = 1); end

    # Confines the cursor to a rectangle.
    # @param left [Integer] signed 32-bit
    # @param top [Integer] signed 32-bit
    # @param right [Integer] signed 32-bit
    # @param bottom [Integer] signed 32-bit
    # @param mode [Integer] 2 viewport-relative (each edge added to the viewport's), else screen
    # @return [Boolean] +true+ on success; +false+ in mode 2 without a viewport
    def self.set_clip_rect(left, top, right, bottom, mode = 1); end

    # Confines the cursor to the host main window.
    # @return [Boolean] +true+ on success
    def self.clip_to_main_window; end

    # Confines the cursor to the viewport's client area.
    # @return [Boolean] +true+ on success
    def self.clip_to_viewport; end

    # Frees the cursor.
    # @return [Boolean] +true+ on success
    def self.clear_clip; end

    # Whether the cursor is over the host main window itself (not one of its
    # child windows).
    # @return [Boolean]
    def self.is_main_window_target?; end

    # Whether the cursor is over the viewport's client area (its edges included).
    # @return [Boolean]
    def self.is_viewport_target?; end

    # Whether the cursor is showing.
    # @return [Boolean]
    def self.is_visible?; end

    # Shows or hides the cursor.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [Boolean] +false+ when it was in that state already
    def self.show(state); end
  end
end
