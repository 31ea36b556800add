# frozen_string_literal: true

module Sketchup
  class << self
    # A value a plug-in kept with write_default (in the host's preferences,
    # KavroSim::Host.preferences here), or default when there is none.
    # Sections and keys are compared without regard to case, as the
    # registry compares them.
    def read_default(section, variable, default = nil)
      found = KavroSim::Host.preferences.dig(section.to_s.downcase, variable.to_s.downcase)
      found.nil? ? default : KavroSim::Host::Attributes.answered(found[1])
    end

    # Keeps a value (a String, number, true, false, nil or an Array of
    # these) for read_default; answers true.
    def write_default(section, key, value)
      stored = KavroSim::Host.send(:preference_value, value)
      (KavroSim::Host.preferences[section.to_s.downcase] ||= {})[key.to_s.downcase] = [key.to_s, stored]
      true
    end
  end
end
