# frozen_string_literal: true

module Sketchup
  # A layer that entities are placed on.
  class Layer < Entity
    def initialize(model, parent, name)
      super(model, parent)
      @name = String(name).dup
      @visible = true
      @color = Sketchup::Color.new(0, 0, 0)
    end

    text_attributes :name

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
      @items = [Layer.send(:new, model, self, "Layer0")]
    end

    # The layer of that name, added when there is none.
    def add(name)
      self[String(name)] || Layer.send(:new, @model, self, String(name)).tap { |l| @items << l }
    end
  end

  # A scene: a named camera position.
  class Page < Entity
    def initialize(model, parent, name, camera)
      super(model, parent)
      @name = String(name).dup
      @camera = camera
    end

    text_attributes :name

    def label
      name
    end

    def camera
      check_valid!
      @camera
    end
  end

  # The model's scenes.
  class Pages < Entity
    include NamedCollection

    def initialize(model)
      super(model, model)
      @items = []
      @selected = nil
    end

    # A new scene from the current view; unnamed scenes are numbered.
    def add(name = nil)
      name = name.nil? ? next_name : String(name)
      camera = Sketchup::Camera.new(@model.active_view.camera)
      page = Page.send(:new, @model, self, name, camera)
      @items << page
      KavroSim::Host.scene_tab_inserted(@items.size - 1, name)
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

    def initialize(model)
      super(model, model)
      @items = [Style.send(:new, model, self, "Default Style")]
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
    end
  end
end
