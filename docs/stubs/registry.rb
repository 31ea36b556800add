module KAVRO
  # Registry keys and values as Ruby values.
  #
  # A path is "ROOT\\key\\...\\name" ("/" may stand for "\\"; separators may
  # not lead, trail or follow each other), the root one of the +HKEY_+ names
  # in any case, e.g. "HKEY_CURRENT_USER/Software/Acme/size". A relative path
  # (the default) is taken under the host's own key,
  # "HKEY_CURRENT_USER\\Software\\SketchUp\\SketchUp 20NN\\" for the running
  # version. An invalid path answers +nil+; so does an empty relative path in
  # read, write and delete, which name a value (for get_keys and get_values
  # it is the host's key itself). A path that is not a String raises
  # TypeError (Ruby's own).
  #
  # @example A plug-in's setting, under the host's own key
  #   KAVRO::Registry.write("Acme/size", 42)
  #   KAVRO::Registry.read("Acme/size")       # => 42
  #   KAVRO::Registry.delete("Acme/size")     # => true
  module Registry
    # Reads a value. A name that is no value but a key gives that key's
    # default value.
    # @param path [String] the key and the value's name
    # @param relative [Boolean] under the host's key unless +nil+ or +false+
    # @return [String, Integer, nil] text (expandable text with its environment variables expanded;
    #   binary and multi-text data as a String), a DWORD as an unsigned Integer, a QWORD as a signed
    #   one; +nil+ for an invalid path, a missing value, an empty text or a type it does not read
    def self.read(path, relative = true); end

    # Writes a value, creating the keys on the way.
    # @param path [String] the key and the value's name
    # @param value [nil, Integer, String] +nil+ stores a value without data; an Integer within 31
    #   bits a DWORD (its low 32 bits: -1 is stored as 0xFFFFFFFF), a larger one a QWORD; anything
    #   else is stored as text
    # @param relative [Boolean] under the host's key unless +nil+ or +false+
    # @return [Boolean, nil] +true+ when written, +false+ when it could not be; +nil+ for an invalid
    #   path or a key that cannot be created
    # @raise [RangeError] for an Integer beyond 64 bits (nothing is created)
    # @raise [TypeError] for a value that is not +nil+, an Integer or a String (nothing is created)
    def self.write(path, value, relative = true); end

    # Deletes a value, or else a key of that name (one without subkeys).
    # @param path [String] the key and the name
    # @param relative [Boolean] under the host's key unless +nil+ or +false+
    # @return [Boolean, nil] +true+ when deleted, +false+ when nothing was; +nil+ for an invalid path
    #   or a key that does not open
    def self.delete(path, relative = true); end

    # The names of a key's subkeys.
    # @param path [String] the key
    # @param relative [Boolean] under the host's key unless +nil+ or +false+
    # @return [Array<String>, nil] empty for a key that does not open; +nil+ for an invalid path
    def self.get_keys(path, relative = true); end

    # A key's values by name.
    # @param path [String] the key
    # @param relative [Boolean] under the host's key unless +nil+ or +false+
    # @return [Hash{String, nil => String, Integer, nil}, nil] name (+nil+ for the default value) to value,
    #   read as {read} does but with a DWORD as a signed Integer; values of other types are left out;
    #   empty for a key that does not open; +nil+ for an invalid path
    def self.get_values(path, relative = true); end

    class << self
      alias_method :get, :read
      alias_method :set, :write
      alias_method :remove, :delete
    end
  end
end
