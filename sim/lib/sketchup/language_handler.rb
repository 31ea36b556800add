# frozen_string_literal: true

# Translated strings of one strings file. The host reads the file of the
# current language; here the table comes from KavroSim::Host.set_strings.
class LanguageHandler
  def initialize(strings_file_name)
    @strings_file_name = strings_file_name.to_s
    @strings = KavroSim::Host.strings_for(@strings_file_name).transform_values(&:dup)
  end

  # The translation of key, or key itself when there is none.
  def [](key)
    @strings.fetch(key, key)
  end

  # The whole table, key => translation.
  def strings
    @strings
  end

  # Where a resource file of the plug-in would be found; no resources here.
  def resource_path(_file_name = nil)
    ""
  end
end
