module KAVRO
  # A scrolling text console shown in the viewport through one screen note
  # (a host text entity) of the active model. Lines are added with {#puts}
  # and {#print}; the oldest go when there are more than the limit. An
  # optional intro block is shown above them, and each line can be numbered
  # ("[007]   text"), counting every line added since the last {#clear}.
  #
  # Lines and the intro are kept in UTF-8, the encoding of the note's text:
  # text in another encoding is converted when it is given (text in
  # ASCII-8BIT is taken as UTF-8), and text that has no UTF-8 form raises
  # Ruby's EncodingError then, leaving the console as it was.
  #
  # The note is made at the first change and made again if it was deleted.
  # When the console is garbage-collected its note is erased. A copy
  # (+dup+, +clone+) has its own lines, intro and note.
  #
  # @example
  #   console = KAVRO::MultiLineText.new(10, 10)
  #   console.set_limit(5)
  #   console.puts("Loaded")
  #   console.print(" and ready")   # appends to the last line
  class MultiLineText
    # A console at a pixel position of the viewport (the position is kept as a
    # fraction of the viewport's size). No note is made yet.
    # @param x [Numeric] pixels from the viewport's left (converted with +to_f+)
    # @param y [Numeric] pixels from the viewport's top
    def initialize(x, y); end

    # Appends text to the last line (or adds it as the first line).
    # @param text [String]
    # @return [nil]
    # @raise [TypeError] when the text is not a String (Ruby's own)
    # @raise [EncodingError] when the text has no UTF-8 form (Ruby's own)
    def print(text); end

    # Adds a line.
    # @param text [String]
    # @return [nil]
    # @raise [TypeError] when the text is not a String (Ruby's own)
    # @raise [EncodingError] when the text has no UTF-8 form (Ruby's own)
    def puts(text); end

    # Removes every line and restarts the count; the intro stays.
    # @return [nil]
    def clear; end

    # Erases the note from the model and removes every line. A later change
    # makes a new note.
    # @return [nil]
    def remove; end

    # The most lines kept (20 for a new console).
    # @return [Integer]
    def get_limit; end

    # Sets the most lines kept; the oldest lines beyond it go.
    # @param limit [Integer] unsigned 32-bit, kept within 1..1000
    # @return [nil]
    def set_limit(limit); end

    # The intro text shown above the lines.
    # @return [String] a copy; empty when there is none
    def get_intro; end

    # Sets the intro text shown above the lines between separator lines; an
    # empty String shows none.
    # @param text [String]
    # @return [nil]
    # @raise [TypeError] when the text is not a String (Ruby's own)
    # @raise [EncodingError] when the text has no UTF-8 form (Ruby's own)
    def set_intro(text); end

    # Whether lines are numbered.
    # @return [Boolean]
    def line_numbers_visible?; end

    # Shows or hides the line numbers.
    # @param state [Boolean] shown unless +nil+ or +false+
    # @return [nil]
    def show_line_numbers(state); end

    # The number of lines added since the console was made or cleared
    # (lines that scrolled out included).
    # @return [Integer]
    def count; end

    # The note showing the console.
    # @return [Sketchup::Text, nil] +nil+ before the first change or when the note was deleted
    def get_entity; end

    # Shows the console through another note from now on.
    # @param note [Sketchup::Text]
    # @return [nil]
    # @raise [TypeError] "Expected a Sketchup::Text object!"
    def set_entity(note); end

    # The console's position in pixels of the viewport as it is now.
    # @return [Array(Integer, Integer)] x and y
    def get_position; end

    # Moves the console to a pixel position of the viewport (kept as a
    # fraction of its size). A note with a leader stays where it is.
    # @param x [Numeric]
    # @param y [Numeric]
    # @return [nil]
    def set_position(x, y); end

    private

    # Gives a copy its own lines and intro; its note is made at its first
    # change.
    # @param other [MultiLineText]
    def initialize_copy(other); end
  end
end
