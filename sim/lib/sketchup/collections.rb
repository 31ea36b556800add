# frozen_string_literal: true

module Sketchup
  # A layer that entities are placed on.
  class Layer < Entity
    include Comparable

    def initialize(model, parent, name)
      super(model, parent)
      @name = String(name).dup
      @visible = true
      @color = Sketchup::Color.new(0, 0, 0)
    end

    text_attributes :name

    # Layers order by name.
    def <=>(other)
      return nil unless other.is_a?(Layer)

      name <=> other.name
    end

    def ==(other)
      equal?(other)
    end

    def visible?
      check_valid!
      @visible
    end

    def visible=(value)
      check_valid!
      @visible = value ? true : false
    end

    color_attribute :color
  end

  # The model's layers; the first one, "Layer0", always exists.
  class Layers < Entity
    include NamedCollection

    def initialize(model)
      super(model, model)
      @items = [Layer.send(:new, model, model, "Layer0")]
    end

    # The layer of that name, added when there is none.
    def add(name)
      self[String(name)] || Layer.send(:new, @model, @model, String(name)).tap { |l| @items << l }
    end
  end

  # A scene: a named camera position, and which of the view's properties
  # it keeps (the PAGE_USE_ flags it was added with).
  class Page < Entity
    # The flag of each property a scene may keep.
    PROPERTIES = {
      camera: 1, rendering_options: 2, shadow_info: 4, axes: 8, hidden: 16,
      hidden_layers: 32, section_planes: 64
    }.freeze
    private_constant :PROPERTIES

    def initialize(model, parent, name, camera, flags)
      super(model, parent)
      @name = String(name).dup
      @camera = camera
      @uses = PROPERTIES.transform_values { |bit| (flags & bit) != 0 }
    end

    text_attributes :name

    def label
      name
    end

    def camera
      check_valid!
      @camera
    end

    PROPERTIES.each_key do |property|
      define_method(:"use_#{property}?") do
        check_valid!
        @uses[property]
      end
      define_method(:"use_#{property}=") do |value|
        check_valid!
        @uses[property] = value ? true : false
      end
    end
  end

  # The model's scenes.
  class Pages < Entity
    include NamedCollection
    undef_method :at

    def initialize(model)
      super(model, model)
      @items = []
      @selected = nil
    end

    # A new scene from the current view, keeping the properties the flags
    # name (PAGE_USE_ALL by default), at the index (the end when it is
    # negative or past the end); unnamed scenes are numbered.
    def add(name = nil, flags = PAGE_USE_ALL, index = -1)
      name = name.nil? ? next_name : String(name)
      flags = Integer(flags)
      index = Integer(index)
      index = @items.size if index.negative? || index > @items.size
      camera = @model.active_view.camera.send(:copy)
      page = Page.send(:new, @model, @model, name, camera, flags)
      @items.insert(index, page)
      KavroSim::Host.scene_tab_inserted(index, name)
      self.selected_page = page
      page
    end

    def erase(page)
      index = @items.index(page)
      return false unless index

      @items.delete_at(index)
      KavroSim::Host.scene_tab_deleted(index)
      self.selected_page = @items.first if @selected.equal?(page) && !@items.empty?
      @selected = nil if @items.empty?
      page.send(:mark_deleted!)
      true
    end

    def selected_page
      @selected
    end

    def selected_page=(page)
      raise ArgumentError, "The page is not a scene of this model" unless @items.include?(page)

      @selected = page
      KavroSim::Host.scene_tab_selected(@items.index(page))
    end

    private

    # The user clicked the page's tab: the tab control already shows it.
    def select_from_tab(page)
      @selected = page
    end

    def next_name
      n = @items.size + 1
      n += 1 while self["Scene #{n}"]
      "Scene #{n}"
    end
  end

  # A display style.
  class Style < Entity
    def initialize(model, parent, name)
      super(model, parent)
      @name = String(name).dup
      @description = ""
    end

    text_attributes :name, :description, writable: false
  end

  # The model's styles; one is always active.
  class Styles < Entity
    include NamedCollection
    undef_method :at

    def initialize(model)
      super(model, model)
      @items = [Style.send(:new, model, model, "Default Style")]
      @selected = @items.first
    end

    def active_style
      @selected
    end

    def selected_style
      @selected
    end

    def selected_style=(style)
      raise ArgumentError, "The style is not a style of this model" unless @items.include?(style)

      @selected = style
      false
    end
  end
end
