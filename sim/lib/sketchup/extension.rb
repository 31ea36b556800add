# frozen_string_literal: true

# A plug-in as the host's Extension Manager lists it: a name, the path of
# the file that loads it, and what the manager shows about it. The loader
# file a plug-in installs makes one and registers it:
#
#   ext = SketchupExtension.new("Shelf Maker", File.join(__dir__, "shelf_maker", "main"))
#   ext.version = "1.0.0"
#   Sketchup.register_extension(ext, true)
class SketchupExtension
  def initialize(name, path)
    @name = String(name).dup
    @path = String(path).dup
    @description = ""
    @version = ""
    @creator = ""
    @copyright = ""
    @registered = false
    @loaded = false
    @load_on_start = false
  end

  %i[name description version creator copyright].each do |field|
    define_method(field) { instance_variable_get(:"@#{field}") }
    define_method(:"#{field}=") do |value|
      raise TypeError, "wrong argument type (expected String)" unless value.is_a?(String)

      instance_variable_set(:"@#{field}", value.dup)
    end
  end

  # The file that loads the plug-in, with its extension.
  def extension_path
    File.extname(@path).empty? ? "#{@path}.rb" : @path.dup
  end

  # Extension Warehouse identifiers; none for a plug-in installed by hand.
  def id
    ""
  end

  def version_id
    ""
  end

  def registered?
    @registered
  end

  def loaded?
    @loaded
  end

  def load_on_start?
    @load_on_start
  end

  # The user turns the plug-in on in the Extension Manager: it loads now
  # (once) and at every start.
  def check
    @load_on_start = true
    load_now
    true
  end

  # The user turns it off: it stays loaded until the host restarts.
  def uncheck
    @load_on_start = false
    true
  end

  private

  def register(load_at_start)
    @registered = true
    @load_on_start = load_at_start ? true : false
    load_now if @load_on_start
  end

  # A plug-in that fails to load raises here, where the host would list it
  # among its load errors.
  def load_now
    return if @loaded

    Sketchup.require(@path)
    @loaded = true
  end
end

module Sketchup
  # The registered extensions, by name.
  class ExtensionsManager
    include Enumerable
    include ItemCount
    private_class_method :new

    def initialize
      @extensions = []
    end

    # The extension of that name or index, or nil.
    def [](key)
      key.is_a?(Integer) ? @extensions[key] : @extensions.find { |e| e.name == key.to_s }
    end

    def keys
      @extensions.map(&:name)
    end

    def each(&block)
      return enum_for(:each) unless block

      @extensions.dup.each(&block)
      nil
    end

    def length
      @extensions.size
    end

    def size
      @extensions.size
    end

    private

    def items_size
      @extensions.size
    end

    def add(extension)
      @extensions.delete(self[extension.name])
      @extensions << extension
    end
  end

  @extensions = ExtensionsManager.send(:new)

  class << self
    # Lists the extension in the Extension Manager and, with load_at_start,
    # loads it. Answers true.
    def register_extension(extension, load_at_start = false)
      raise TypeError, "wrong argument type (expected SketchupExtension)" unless extension.is_a?(SketchupExtension)

      @extensions.send(:add, extension)
      extension.send(:register, load_at_start)
      true
    end

    def extensions
      @extensions
    end

    # Loads a plug-in file (path without its extension, or with ".rb").
    def require(path)
      Kernel.require(String(path))
    end
  end
end

# The host's load guard for plug-in files.
def file_loaded(filename)
  $loaded_files ||= []
  $loaded_files << filename unless $loaded_files.include?(filename)
  nil
end

def file_loaded?(filename)
  ($loaded_files ||= []).include?(filename)
end
