module KAVRO
  # The items of any Win32 menu, typically the host's menu bar
  # ({KAVRO::Sketchup.get_menu_bar}): count and identify items, read and set
  # their texts, test their states, descend into submenus, list every command
  # by its path. Functions ending in +_by_pos+ find an item by its position,
  # those ending in +_by_id+ by its command id anywhere in the menu's tree.
  #
  # A menu argument is a menu handle (Integer) or +nil+ (no menu). Positions
  # and ids are signed 32-bit Integers.
  #
  # @example Every command of the host's menu bar, by its path
  #   bar = KAVRO::Sketchup.get_menu_bar
  #   KAVRO::Menu.get_item_string_by_pos(bar, 0)   # => "File"
  #   KAVRO::Menu.get_commands(bar).each do |path, value|
  #     puts "#{path}: #{value}" unless KAVRO::Menu.is_valid?(value)
  #   end
  module Menu
    # Whether a handle is a menu.
    # @param handle [Integer] a 64-bit handle value
    # @return [Boolean]
    def self.is_valid?(handle); end

    # Closes the menu the calling thread has open.
    # @return [Boolean] +true+ on success
    def self.end; end

    # The number of items in a menu.
    # @param menu [Integer, nil]
    # @return [Integer] the count, -1 when it cannot be read
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.get_item_count(menu); end

    # The command id of the item at a position.
    # @param menu [Integer, nil]
    # @param pos [Integer] the position, from 0
    # @return [Integer] the id; -1 for an item that opens a submenu or is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.get_item_id(menu, pos); end

    # The submenu that the item at a position opens.
    # @param menu [Integer, nil]
    # @param pos [Integer]
    # @return [Integer, nil] the submenu's handle, +nil+ when the item opens none
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.get_sub_menu(menu, pos); end

    # The text of the item at a position, as the menu holds it ("&" markers,
    # TAB and accelerator text included).
    # @param menu [Integer, nil]
    # @param pos [Integer]
    # @return [String, nil] +nil+ for a separator or an item that is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.get_item_string_by_pos(menu, pos); end

    # The text of the item with a command id, as the menu holds it.
    # @param menu [Integer, nil]
    # @param id [Integer] the command id
    # @return [String, nil] +nil+ for a separator or an item that is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.get_item_string_by_id(menu, id); end

    # Sets the text of the item at a position; the item becomes a string item
    # (a separator too).
    # @param menu [Integer, nil]
    # @param pos [Integer]
    # @param text [String]
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    # @raise [TypeError] when the text is not a String (Ruby's own)
    def self.set_item_string_by_pos(menu, pos, text); end

    # Sets the text of the item with a command id; the item becomes a string
    # item.
    # @param menu [Integer, nil]
    # @param id [Integer]
    # @param text [String]
    # @return [Boolean] +true+ on success
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    # @raise [TypeError] when the text is not a String (Ruby's own)
    def self.set_item_string_by_id(menu, id, text); end

    # Whether the item at a position is checked.
    # @param menu [Integer, nil]
    # @param pos [Integer]
    # @return [Boolean] +false+ also for an item that is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.is_item_checked_by_pos?(menu, pos); end

    # Whether the item with a command id is checked.
    # @param menu [Integer, nil]
    # @param id [Integer]
    # @return [Boolean] +false+ also for an item that is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.is_item_checked_by_id?(menu, id); end

    # Whether the item at a position is grayed.
    # @param menu [Integer, nil]
    # @param pos [Integer]
    # @return [Boolean] +false+ also for an item that is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.is_item_grayed_by_pos?(menu, pos); end

    # Whether the item with a command id is grayed.
    # @param menu [Integer, nil]
    # @param id [Integer]
    # @return [Boolean] +false+ also for an item that is not there
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.is_item_grayed_by_id?(menu, id); end

    # Every item of a menu tree by its path: item texts without their "&"
    # markers and accelerator text, joined with "/", e.g. "Edit/Copy". Of two
    # items with the same path the later one counts.
    # @param menu [Integer, nil]
    # @param prefix [String, nil] when given and not empty, every path begins with it and "/"
    # @return [Hash{String => Integer}] in ascending order of path: the command id of a command, the
    #   handle of a submenu
    # @raise [TypeError] "Given handle does not reference a valid menu!"
    def self.get_commands(menu, prefix = nil); end
  end
end
